// The page's file table, behind the program's pilot file calls
// (pilot_files.cpp). The program's current directory is either the page's
// own, holding the files the user opened into it (a save is offered as a
// download of the file, at once), or a folder the user chose, whose files
// are read and written in place through the File System Access API. Every
// call that may wait for the browser answers through done(), at once when
// it can.
"use strict";

// Short reasons, in the words the program shows for the same failures on a
// disk, for the errors the browser gives by name.
const FILE_ERRORS = {
  NotFoundError: "No such file or directory",
  TypeError: "No such file or directory",
  TypeMismatchError: "Not a regular file",
  NotAllowedError: "Permission denied",
  SecurityError: "Permission denied",
  NoModificationAllowedError: "Read-only file system",
  InvalidModificationError: "Read-only file system",
  QuotaExceededError: "No space left on device",
  InvalidStateError: "The file was changed while it was being written",
};

// Lower case of the ASCII letters only, as a disk's case-blind match has it.
function foldCase(name) {
  return name.replace(/[A-Z]/g, (c) => c.toLowerCase());
}

function Files() {
  this.own = new Map(); // name -> {bytes, id, version, time}: the page's own files
  this.folder = null; // the chosen folder's handle, when it is the directory
  this.folderNumber = 0; // which folder: the first of a stamp's two file numbers
  this.folderIds = new Map(); // name -> id of the files of the folder
  this.handles = new Map(); // fd -> {name, file} or {name, handle, folder, id, pending}
  this.nextFd = 3;
  this.nextId = 1;
  this.error = "";
  this.onchange = null; // called when the directory or its files change
  this.onsave = null; // called with a file's name when a save reached it
}

Files.prototype.fail = function (reason) {
  this.error = FILE_ERRORS[reason && reason.name] || (reason && reason.message) || String(reason);
};

Files.prototype.changed = function () {
  if (this.onchange) this.onchange();
};

// The user's side: files opened into the page (File objects), which make
// the page's own directory the current one.
Files.prototype.addFiles = async function (list) {
  for (const file of list) this.addBytes(file.name, new Uint8Array(await file.arrayBuffer()));
};

// Puts bytes into the page's own directory as name; a file of that name
// already there is the same file with new contents.
Files.prototype.addBytes = function (name, bytes) {
  const known = this.own.get(name);
  this.own.set(name, {
    bytes,
    id: known ? known.id : this.nextId++,
    version: known ? known.version + 1 : 0,
    time: Date.now(),
  });
  this.folder = null;
  this.changed();
};

// Makes the folder behind a FileSystemDirectoryHandle the current directory.
Files.prototype.useFolder = function (handle) {
  this.folder = handle;
  this.folderNumber++;
  this.folderIds = new Map();
  this.changed();
};

// What the current directory is, for the page to show.
Files.prototype.describe = function () {
  if (this.folder) return "Pilots from the folder " + this.folder.name + ", saved into their files";
  if (this.own.size === 0) return "No pilot files yet: open some, or make a sample pilot";
  return "Pilots: " + Array.from(this.own.keys()).join(", ") + " (saves are downloaded)";
};

Files.prototype.folderId = function (name) {
  if (!this.folderIds.has(name)) this.folderIds.set(name, this.nextId++);
  return this.folderIds.get(name);
};

// The program's side. open: a handle for name, -2 when nothing has that
// name, -1 on any other failure.
Files.prototype.open = function (name, done) {
  const fd = this.nextFd++;
  if (!this.folder) {
    const file = this.own.get(name);
    if (!file) {
      this.error = FILE_ERRORS.NotFoundError;
      return done(-2);
    }
    this.handles.set(fd, { name, file });
    this.changed();
    return done(fd);
  }
  this.folder.getFileHandle(name).then(
    (handle) => {
      const id = this.folderId(name);
      this.handles.set(fd, { name, handle, folder: this.folderNumber, id, pending: null });
      this.changed();
      done(fd);
    },
    (error) => {
      this.fail(error);
      done(error.name === "NotFoundError" || error.name === "TypeError" ? -2 : -1);
    });
};

// Five numbers that tell files and their versions apart: the file (two),
// then its size, its time and a count of the page's own writes.
Files.prototype.stamp = function (fd, name, done) {
  const open = fd >= 0 ? this.handles.get(fd) : null;
  const file = open ? open.file : this.folder ? null : this.own.get(name);
  if (file) return done([0, file.id, file.bytes.length, file.time, file.version]);
  if (!this.folder && !open) {
    this.error = FILE_ERRORS.NotFoundError;
    return done(null);
  }
  const handle = open ? Promise.resolve(open.handle) : this.folder.getFileHandle(name);
  const folder = open ? open.folder : this.folderNumber;
  const id = open ? open.id : this.folderId(name);
  handle.then((h) => h.getFile()).then(
    (disk) => done([folder, id, disk.size, disk.lastModified, 0]),
    (error) => {
      this.fail(error);
      done(null);
    });
};

// The file's bytes as they are now (a Uint8Array), or null.
Files.prototype.read = function (fd, done) {
  const open = this.handles.get(fd);
  if (open.file) return done(open.file.bytes);
  open.handle.getFile().then((disk) => disk.arrayBuffer()).then(
    (buffer) => done(new Uint8Array(buffer)),
    (error) => {
      this.fail(error);
      done(null);
    });
};

// Writes bytes over the start of the file, which keeps what lies past them.
// A folder's file gets them at the sync.
Files.prototype.write = function (fd, bytes) {
  const open = this.handles.get(fd);
  if (open.handle) {
    open.pending = bytes;
    return bytes.length;
  }
  const file = open.file;
  const whole = new Uint8Array(Math.max(file.bytes.length, bytes.length));
  whole.set(file.bytes);
  whole.set(bytes);
  file.bytes = whole;
  file.version++;
  file.time = Date.now();
  return bytes.length;
};

// Where a save stays: a file of the page's own is offered as a download; a
// folder's file gets what was written through a writable stream, which the
// browser puts in place of the file when it is closed. 1, or 0 on failure.
Files.prototype.sync = function (fd, done) {
  const open = this.handles.get(fd);
  if (open.file) {
    download(open.name, open.file.bytes);
    if (this.onsave) this.onsave(open.name, "downloaded");
    return done(1);
  }
  if (!open.pending) return done(1);
  const bytes = open.pending;
  let stream = null;
  open.handle.createWritable({ keepExistingData: true })
    .then((s) => (stream = s).write({ type: "write", position: 0, data: bytes }))
    .then(() => stream.close())
    .then(
      () => {
        open.pending = null;
        if (this.onsave) this.onsave(open.name, "saved into the folder");
        done(1);
      },
      (error) => {
        this.fail(error);
        if (stream) stream.abort().catch(() => {});
        done(0);
      });
};

Files.prototype.close = function (fd) {
  this.handles.delete(fd);
  this.changed();
  return 1;
};

// The names of the directory equal to name regardless of case.
Files.prototype.find = function (name, done) {
  const want = foldCase(name);
  if (!this.folder) return done(Array.from(this.own.keys()).filter((n) => foldCase(n) === want));
  (async () => {
    const names = [];
    for await (const entry of this.folder.keys()) if (foldCase(entry) === want) names.push(entry);
    return names;
  })().then(done, (error) => {
    this.fail(error);
    done([]);
  });
};

// Offers bytes to the user as a download named name. The bytes go from the
// page to the browser's download folder; nothing leaves the machine.
function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
