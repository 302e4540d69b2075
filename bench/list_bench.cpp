// How long the name window's Tab takes to list a large folder: a scratch
// folder of 5,000 files (1,000 pilot files, 500 pilots in case twins, and 4,000
// other files), listed through the platform's file calls as Tab lists it.
//
//   list_bench [files, default 5000] [rounds, default 50]
//
// Prints the median and the slowest round in milliseconds.
#include "app/pilot_names.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void make_files(const fs::path &folder, int files) {
    for (int i = 0; i < files; ++i) {
        char name[32];
        if (i % 5 == 0)
            std::snprintf(name, sizeof name, "%s%05d.%s", i % 10 == 0 ? "P" : "p", i / 10,
                          i % 3 == 0 ? "PLT" : "plt");
        else
            std::snprintf(name, sizeof name, "other%05d.%s", i, i % 2 ? "txt" : "dat");
        std::ofstream(folder / name) << 'x';
    }
}

} // namespace

int main(int argc, char **argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 50;
    const fs::path folder = fs::temp_directory_path() / ("list_bench_" + std::to_string(files));
    fs::remove_all(folder);
    fs::create_directories(folder);
    make_files(folder, files);
    const fs::path was = fs::current_path();
    fs::current_path(folder);

    const auto names = std::make_unique<vantorel::PilotNames>();
    std::vector<double> ms;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        vantorel::scan_pilot_names(names.get());
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    fs::current_path(was);
    fs::remove_all(folder);

    std::sort(ms.begin(), ms.end());
    std::printf("%d files, %d pilots listed: median %.2f ms, slowest %.2f ms of %d rounds\n", files,
                names->count, ms[ms.size() / 2], ms.back(), rounds);
    return 0;
}
