// The C library's own file opens in a page. The program opens no file but
// its pilot files, which go through the page's file table (files.js); the
// one other open, of the colour file start-up names as "", must find
// nothing, as on a disk, so the default colours stay.
mergeInto(LibraryManager.library, {
  __syscall_open: function (path, flags, varargs) {
    return -{{{ cDefine('ENOENT') }}};
  },
});
