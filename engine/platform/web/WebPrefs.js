// The player's folder in a browser tab: /prefs lives in IndexedDB. It is read in before the
// game starts (the run waits for it), and every file the game closes, renames or deletes
// there is written back at once, so that a tab closed right after a save keeps it. The page
// can see the state: Module.prefsSaves counts the completed writes, Module.prefsPending says
// whether one is under way.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  var mount = "/prefs";
  FS.mkdir(mount);
  FS.mount(IDBFS, {}, mount);
  Module["prefsSaves"] = 0;
  Module["prefsPending"] = false;
  var again = false;
  function save() {
    if (Module["prefsPending"]) { again = true; return; }
    Module["prefsPending"] = true;
    FS.syncfs(false, function (error) {
      Module["prefsPending"] = false;
      if (error) console.error("the preferences could not be written to IndexedDB: " + error);
      else Module["prefsSaves"]++;
      if (again) { again = false; save(); }
    });
  }
  Module["savePrefs"] = save;
  function inside(path) { return typeof path === "string" && path.indexOf(mount + "/") === 0; }
  // The file system's own calls, which the C library's close, rename and unlink end in.
  var close = FS.close, rename = FS.rename, unlink = FS.unlink;
  FS.close = function (stream) {
    var path = stream && stream.path, written = stream && (stream.flags & 3) !== 0;
    var result = close.apply(FS, arguments);
    if (written && inside(path)) save();
    return result;
  };
  FS.rename = function (from, to) {
    var result = rename.apply(FS, arguments);
    if (inside(to)) save();
    return result;
  };
  FS.unlink = function (path) {
    var result = unlink.apply(FS, arguments);
    if (inside(path)) save();
    return result;
  };
  // Whatever is left when the tab goes away or into the background.
  addEventListener("pagehide", save);
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") save();
  });
  // Reading in counts as a write under way: a save asked for meanwhile waits for it.
  Module["prefsPending"] = true;
  addRunDependency("prefs");
  FS.syncfs(true, function (error) {
    if (error) console.error("the preferences could not be read from IndexedDB: " + error);
    Module["prefsPending"] = false;
    removeRunDependency("prefs");
    if (again) { again = false; save(); }
  });
});
