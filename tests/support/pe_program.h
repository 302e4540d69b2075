// A small reader of a Windows program's PE headers and resource section,
// for the host tests of the Windows edition: its sections, its time stamps,
// its checksum and its resources, from the bytes of the .exe.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantorel::test {

// Little-endian fields of a byte string; reading past its end throws,
// which fails the test that reads.
inline std::uint32_t le(const std::string &bytes, std::size_t at, int size) {
    if (at + size > bytes.size())
        throw std::out_of_range("read past the end at " + std::to_string(at));
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
inline std::uint16_t u16(const std::string &b, std::size_t at) {
    return static_cast<std::uint16_t>(le(b, at, 2));
}
inline std::uint32_t u32(const std::string &b, std::size_t at) {
    return le(b, at, 4);
}

struct Resource {
    std::uint32_t type, id;
    std::string data;
};

// A PE program: its sections, the COFF header's time stamp, the optional
// header's checksum, and its resources in the order of the resource
// directory (by type, then by id), with the time stamps of every directory
// table of the tree.
struct PeProgram {
    struct Section {
        std::string name;
        std::uint32_t address, size, file_offset;
    };
    std::vector<Section> sections;
    std::uint32_t time_stamp = 0;
    std::uint32_t checksum = 0;    // as the optional header holds it
    std::uint32_t checksum_at = 0; // where it is in the file
    std::vector<std::uint32_t> resource_time_stamps;
    std::vector<Resource> resources;

    const Resource *find(std::uint32_t type, std::uint32_t id) const {
        for (const Resource &r : resources)
            if (r.type == type && r.id == id) return &r;
        return nullptr;
    }
};

inline std::size_t file_offset(const PeProgram &pe, std::uint32_t address) {
    for (const auto &s : pe.sections)
        if (address >= s.address && address < s.address + s.size)
            return s.file_offset + (address - s.address);
    throw std::out_of_range("no section holds address " + std::to_string(address));
}

// The three levels of the resource tree: type, name, language. Named
// entries (none here) are taken by their directory entry's offset.
inline void read_resources(const std::string &file, PeProgram &pe, std::size_t root,
                           std::size_t table, int level, std::uint32_t type, std::uint32_t id) {
    pe.resource_time_stamps.push_back(u32(file, table + 4));
    const int entries = u16(file, table + 12) + u16(file, table + 14);
    for (int i = 0; i < entries; ++i) {
        const std::size_t entry = table + 16 + 8 * i;
        const std::uint32_t name = u32(file, entry) & 0x7FFFFFFF;
        const std::uint32_t target = u32(file, entry + 4);
        if (target & 0x80000000) {
            read_resources(file, pe, root, root + (target & 0x7FFFFFFF), level + 1,
                           level == 0 ? name : type, level == 1 ? name : id);
        } else {
            const std::size_t at = file_offset(pe, u32(file, root + target));
            pe.resources.push_back({type, id, file.substr(at, u32(file, root + target + 4))});
        }
    }
}

inline PeProgram read_pe(const std::string &file) {
    PeProgram pe;
    if (file.substr(0, 2) != "MZ") throw std::runtime_error("no MZ header");
    const std::size_t pe_at = u32(file, 0x3C);
    if (file.substr(pe_at, 4) != std::string("PE\0\0", 4)) throw std::runtime_error("no PE header");
    const std::size_t coff = pe_at + 4;
    const int section_count = u16(file, coff + 2);
    pe.time_stamp = u32(file, coff + 4);
    const std::size_t optional = coff + 20;
    if (u16(file, optional) != 0x20B) throw std::runtime_error("not a PE32+ program");
    pe.checksum_at = static_cast<std::uint32_t>(optional + 64);
    pe.checksum = u32(file, pe.checksum_at);
    const std::size_t table = optional + u16(file, coff + 16);
    for (int i = 0; i < section_count; ++i) {
        const std::size_t s = table + 40 * i;
        std::string name = file.substr(s, 8);
        name.erase(name.find_last_not_of('\0') + 1);
        pe.sections.push_back({name, u32(file, s + 12), u32(file, s + 8), u32(file, s + 20)});
    }
    // Data directory 2, in a PE32+ optional header at 112 + 8 * 2.
    const std::uint32_t resources = u32(file, optional + 128);
    if (resources) {
        const std::size_t root = file_offset(pe, resources);
        read_resources(file, pe, root, root, 0, 0, 0);
    }
    return pe;
}

// The checksum Windows computes for file (the image loader's, as
// CheckSumMappedFile has it): its 16-bit words added with their carries
// folded back in, the checksum field itself left out, plus the file's
// length.
inline std::uint32_t pe_checksum(const std::string &file, std::uint32_t checksum_at) {
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < file.size(); at += 2) {
        if (at >= checksum_at && at < checksum_at + 4) continue;
        std::uint32_t word = static_cast<unsigned char>(file[at]);
        if (at + 1 < file.size())
            word |= static_cast<std::uint32_t>(static_cast<unsigned char>(file[at + 1])) << 8;
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + file.size());
}

} // namespace vantorel::test
