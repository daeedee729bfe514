// Before the game starts in the page: the data folder (/data) is the browser's persistent
// storage, read back before main runs; the assets and the font are the packed ones; a script
// named by the page is fetched and given to the game. A browser that keeps no storage (none, or
// refused: a private window, a blocked site) plays from a record in memory, and the page says
// once that the progress cannot be saved.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.STAMPSHOP_DATA_DIR = "/data";
  ENV.STAMPSHOP_ASSETS = "/assets";
  ENV.STAMPSHOP_FONT = "/fonts/stampshop.ttf";

  FS.mkdir("/shots");  // where a script's screenshots go (in memory; the test driver reads them)
  FS.mkdir("/data");
  var refused = function (why) {
    console.error("stampshop: the browser's storage cannot be used (" + why + "); playing from a new record in memory");
    Module.stampshopStorageRefused = true;
    if (Module.onNotice) Module.onNotice("进度无法保存");
  };
  var storage = null;
  try {
    storage = typeof indexedDB !== "undefined" ? indexedDB : null;  // reading it may throw where it is refused
  } catch (e) {
    refused(e && e.name ? e.name : String(e));
  }
  if (!storage) {
    if (!Module.stampshopStorageRefused) refused("this browser has no IndexedDB");
  } else {
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("stampshop-storage");
    FS.syncfs(true, function (err) {
      if (err) refused(String(err));
      removeRunDependency("stampshop-storage");
    });
  }

  var name = Module.stampshopScript;
  if (name) {
    // Only plain file names next to the page: the parameter cannot point the page elsewhere.
    if (!/^[A-Za-z0-9_.-]+$/.test(name) || name.indexOf("..") >= 0) {
      console.error("stampshop: the script name \"" + name + "\" is not a plain file name");
      return;
    }
    addRunDependency("stampshop-script");
    fetch("scripts/" + name, { cache: "no-store" }).then(function (r) {
      if (!r.ok) throw new Error("HTTP " + r.status);
      return r.text();
    }).then(function (text) {
      FS.mkdir("/scripts");
      FS.writeFile("/scripts/" + name, text);
      Module.arguments.push("--script", "/scripts/" + name);
    }).catch(function (err) {
      console.error("stampshop: the script scripts/" + name + " could not be fetched: " + err);
      Module.arguments.push("--script", "/scripts/" + name);  // the game reports it missing and ends
    }).finally(function () { removeRunDependency("stampshop-script"); });
  }
});
