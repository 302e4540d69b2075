// The page's file table, behind the program's pilot file calls
// (pilot_files.cpp). The program's current directory is either the page's
// own, holding the files the user opened into it (a save is offered as a
// download of the file, at once), or a folder the user chose, whose files
// are read and written in place through the File System Access API. Every
// call that may wait for the browser answers through done(), at once when
// it can. It also tells which files no name the editor takes can reach.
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

const NOT_A_PILOT = "not a .plt file";
// The reasons a file cannot be opened, in the order the page lists them.
const UNOPENABLE_REASONS =
    [NOT_A_PILOT, "a blank in its name", "longer than 8 letters", "letters the editor cannot type"];

// Why the editor can never open the file called name, or "" when it can:
// the editor looks for NAME.plt, where NAME is what its name field takes
// (1 to 8 characters, letters made capitals, of codes 33 to 128 in code
// page 437: "!" to "~", the house and C cedilla) with no blank.
function unopenable(name) {
  const match = /^(.+)\.plt$/i.exec(name);
  if (!match) return NOT_A_PILOT;
  const letters = Array.from(match[1]);
  if (letters.some((c) => c.codePointAt(0) <= 32)) return "a blank in its name";
  if (letters.length > 8) return "longer than 8 letters";
  if (!letters.every((c) => (c >= "!" && c <= "~") || c === "\u2302" || c === "\u00c7"))
    return "letters the editor cannot type";
  return "";
}

// What a failed open of a folder's file answers the program, by the
// browser's name for the error.
const OPEN_FAILURES = {
  NotFoundError: -2,
  TypeError: -2,
  NotAllowedError: -3,
  SecurityError: -3,
  NoModificationAllowedError: -3,
  TypeMismatchError: -5,
};

function Files() {
  this.own = new Map();              // name -> {bytes, id, version, time}: the page's own files
  this.ownUnopenable = new Map();    // name -> why: files opened that no name reaches
  this.folder = null;                // the chosen folder's handle, when it is the directory
  this.folderNumber = 0;             // which folder: the first of a stamp's two file numbers
  this.folderIds = new Map();        // name -> id of the files of the folder
  this.folderUnopenable = new Map(); // name -> why, for the chosen folder's files
  this.handles = new Map();          // fd -> {name, file} or {name, handle, folder, id, pending}
  this.nextFd = 3;
  this.nextId = 1;
  this.taken = 0; // how many files the user has opened into the page, for whoever watches
  this.error = "";
  this.onchange = null; // called when the directory or its files change
  this.onsave = null;   // called with what to tell the user when a save reached its file
}

Files.prototype.fail = function(reason) {
  this.error = FILE_ERRORS[reason && reason.name] || (reason && reason.message) || String(reason);
};

Files.prototype.changed = function() {
  if (this.onchange) this.onchange();
};

// The user's side: files opened into the page (File objects), which make
// the page's own directory the current one.
Files.prototype.addFiles = async function(list) {
  const files = [];
  for (const file of list) files.push([file.name, new Uint8Array(await file.arrayBuffer())]);
  for (const [name, bytes] of files) this.putBytes(name, bytes);
  this.taken += files.length;
  this.useOwn();
};

// Puts bytes into the page's own directory as name and makes it the
// current directory.
Files.prototype.addBytes = function(name, bytes) {
  this.putBytes(name, bytes);
  this.useOwn();
};

// A file of that name already there is the same file with new contents: a
// new version of it, whose stamp differs, so that a pilot open from it
// finds it changed before its save, as on a disk; and whatever is saved
// later goes into it, where the next open of the pilot reads it.
Files.prototype.putBytes = function(name, bytes) {
  const why = unopenable(name);
  if (why) {
    this.ownUnopenable.set(name, why);
    return;
  }
  const known = this.own.get(name);
  if (!known) {
    this.own.set(name, {bytes, id: this.nextId++, version: 0, time: Date.now()});
    return;
  }
  known.bytes = bytes;
  known.version++;
  known.time = Date.now();
};

Files.prototype.useOwn = function() {
  this.folder = null;
  this.changed();
};

// Makes the folder behind a FileSystemDirectoryHandle the current
// directory; what it holds that no name reaches is listed once it is read.
Files.prototype.useFolder = function(handle) {
  this.folder = handle;
  this.folderWritable = true; // chosen for reading and writing
  this.folderNumber++;
  this.folderIds = new Map();
  this.folderUnopenable = new Map();
  this.changed();
  const number = this.folderNumber;
  return (async () => {
           const found = new Map();
           for await (const [name, entry] of handle.entries())
             if (entry.kind === "file" && unopenable(name)) found.set(name, unopenable(name));
           if (number !== this.folderNumber) return;
           this.folderUnopenable = found;
           this.changed();
         })()
      .catch(() => {});
};

// The page's own files that the editor can open, for their buttons.
Files.prototype.openable = function() {
  return this.folder ? [] : Array.from(this.own.keys());
};

// What the current directory is, for the page to show.
Files.prototype.describe = function() {
  if (this.folder) return "Pilots from the folder " + this.folder.name + ", saved into their files";
  if (this.own.size === 0) return "No pilot files yet: open some, or make a sample pilot";
  return "Pilots opened (saves are downloaded):";
};

// The files of the current directory that no name the editor takes can
// open, as lines "why: name, name" in the order of UNOPENABLE_REASONS. A
// folder's files that are not pilot files at all are only counted.
Files.prototype.unopenableLines = function() {
  const files = this.folder ? this.folderUnopenable : this.ownUnopenable;
  const lines = [];
  for (const why of UNOPENABLE_REASONS) {
    const names = Array.from(files).filter(([, w]) => w === why).map(([name]) => name);
    if (names.length === 0) continue;
    if (this.folder && why === NOT_A_PILOT)
      lines.push(why + ": " + names.length + (names.length === 1 ? " file" : " files"));
    else
      lines.push(why + ": " + names.join(", "));
  }
  return lines;
};

Files.prototype.folderId = function(name) {
  if (!this.folderIds.has(name)) this.folderIds.set(name, this.nextId++);
  return this.folderIds.get(name);
};

// The program's side. open: a handle for name, or on failure -2 when
// nothing has that name, -3 when it may not be written, -5 when it is no
// file, -1 for anything else.
Files.prototype.open = function(name, done) {
  const fd = this.nextFd++;
  if (!this.folder) {
    const file = this.own.get(name);
    if (!file) {
      this.error = FILE_ERRORS.NotFoundError;
      return done(-2);
    }
    this.handles.set(fd, {name, file});
    return done(fd);
  }
  const folder = this.folder;
  folder.getFileHandle(name).then(
      (handle) => {
        // A folder the browser no longer lets the page write into is
        // read-only, as a file is whose mode lets nobody write it.
        this.checkWritable((writable) => {
          if (writable === null) return done(-1);
          if (!writable) return done(-3);
          const id = this.folderId(name);
          this.handles.set(fd, {
            name,
            handle,
            folder: this.folderNumber,
            folderName: folder.name,
            id,
            pending: null
          });
          done(fd);
        });
      },
      (error) => {
        this.fail(error);
        done(OPEN_FAILURES[error.name] || -1);
      });
};

// Five numbers that tell files and their versions apart: the file (two),
// then its size, its time and a count of the page's own writes.
Files.prototype.stamp = function(fd, name, done) {
  const open = fd >= 0 ? this.handles.get(fd) : null;
  const file = open ? open.file : this.folder ? null : this.own.get(name);
  if (file) return done([0, file.id, file.bytes.length, file.time, file.version]);
  if (!this.folder && !open) {
    this.error = FILE_ERRORS.NotFoundError;
    return done(null, -2);
  }
  const handle = open ? Promise.resolve(open.handle) : this.folder.getFileHandle(name);
  const folder = open ? open.folder : this.folderNumber;
  const id = open ? open.id : this.folderId(name);
  handle.then((h) => h.getFile())
      .then((disk) => done([folder, id, disk.size, disk.lastModified, 0]), (error) => {
        this.fail(error);
        done(null, OPEN_FAILURES[error.name] === -2 ? -2 : -1);
      });
};

// The file's bytes as they are now (a Uint8Array), or null.
Files.prototype.read = function(fd, done) {
  const open = this.handles.get(fd);
  if (open.file) return done(open.file.bytes);
  open.handle.getFile()
      .then((disk) => disk.arrayBuffer())
      .then((buffer) => done(new Uint8Array(buffer)), (error) => {
        this.fail(error);
        done(null);
      });
};

// Writes bytes over the start of the file, which keeps what lies past them.
// A folder's file gets them at the sync.
Files.prototype.write = function(fd, bytes) {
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
Files.prototype.sync = function(fd, done) {
  const open = this.handles.get(fd);
  if (open.file) {
    download(open.name, open.file.bytes);
    this.saved(open.name + " saved: downloaded (your browser may add a number to its name)");
    return done(1);
  }
  if (!open.pending) return done(1);
  const bytes = open.pending;
  let stream = null;
  open.handle.createWritable({keepExistingData: true})
      .then((s) => (stream = s).write({type: "write", position: 0, data: bytes}))
      .then(() => (open.cut !== undefined ? stream.truncate(open.cut) : undefined))
      .then(() => stream.close())
      .then(
          () => {
            open.pending = null;
            this.saved(open.name + " saved into the folder " + open.folderName);
            done(1);
          },
          (error) => {
            this.fail(error);
            if (stream) stream.abort().catch(() => {});
            done(0);
          });
};

Files.prototype.saved = function(what) {
  if (this.onsave) this.onsave(what);
};

Files.prototype.close = function(fd) {
  this.handles.delete(fd);
  return 1;
};

// The names of the current directory's files (its folders left out, as
// no pilot opens from one), or null when it cannot be read.
Files.prototype.list = function(done) {
  if (!this.folder) return done(Array.from(this.own.keys()));
  (async () => {
    const names = [];
    for await (const [name, entry] of this.folder.entries())
      if (entry.kind === "file") names.push(name);
    return names;
  })().then(done, (error) => {
    this.fail(error);
    done(null);
  });
};

// Cuts the file to size bytes: a save that failed part way, taken back. A
// folder's file is cut at the sync. 1.
Files.prototype.setSize = function(fd, size) {
  const open = this.handles.get(fd);
  if (open.handle) {
    if (open.pending) open.pending = open.pending.slice(0, size);
    open.cut = size;
    return 1;
  }
  open.file.bytes = open.file.bytes.slice(0, size);
  open.file.version++;
  open.file.time = Date.now();
  return 1;
};

// Whether the file named name may be written: done(1), done(0) when it may
// not, done(-1) when the browser could not tell. The page's own files
// always; a folder's while the browser lets the page write into it.
Files.prototype.mayWrite = function(name, done) {
  this.checkWritable((writable) => done(writable === null ? -1 : writable ? 1 : 0));
};

// Asks the browser whether the page may write into the current directory
// now and keeps the answer as folderWritable: done(true), done(false) with
// the reason in error, or done(null) when the browser could not tell.
Files.prototype.checkWritable = function(done) {
  if (!this.folder) return done(true);
  this.folder.queryPermission({mode: "readwrite"})
      .then(
          (state) => {
            this.folderWritable = state === "granted";
            if (!this.folderWritable) this.error = FILE_ERRORS.NotAllowedError;
            done(this.folderWritable);
          },
          (error) => {
            this.fail(error);
            done(null);
          });
};

// What the current directory is called, for the program's messages.
Files.prototype.where = function() {
  return this.folder ? "the folder " + this.folder.name : "the files opened into this page";
};

// The names of the directory equal to name regardless of case.
Files.prototype.find = function(name, done) {
  const want = foldCase(name);
  if (!this.folder) return done(Array.from(this.own.keys()).filter((n) => foldCase(n) === want));
  (async () => {
    const names = [];
    for await (const entry of this.folder.keys())
      if (foldCase(entry) === want) names.push(entry);
    return names;
  })().then(done, (error) => {
    this.fail(error);
    done([]);
  });
};

// Offers bytes to the user as a download named name. The bytes go from the
// page to the browser's download folder; nothing leaves the machine.
function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], {type: "application/octet-stream"}));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
