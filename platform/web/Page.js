// Put before the game's script (--pre-js). Runs in the page before main(): the game's arguments from the
// address, the data folder mounted over IndexedDB and filled from the last session, and one tab at a time.
(function () {
  const params = new URLSearchParams(window.location.search);
  const args = [];
  for (const name of ["bot", "levels", "seed", "vehicle", "ads"]) {
    const value = params.get(name);
    // Only plain words and numbers reach the game's command line.
    if (value !== null && /^[A-Za-z0-9_]{1,32}$/.test(value)) args.push("--" + name, value);
  }
  Module["arguments"] = args;
  Module["canvas"] = document.getElementById("canvas");

  function say(text) {
    const note = document.getElementById("note");
    if (note) {
      note.textContent = text;
      note.hidden = !text;
    }
  }

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    // The save store has one writer: a second tab waits until the first one is closed.
    if (navigator.locks) {
      addRunDependency("velmora-single-tab");
      navigator.locks.request("velmora-save", { ifAvailable: true }, function (lock) {
        if (lock) {
          removeRunDependency("velmora-single-tab");
          return new Promise(function () {}); // held for the page's life
        }
        say("Velmora is already open in another tab. Close it to play here.");
        return navigator.locks.request("velmora-save", function () {
          say("");
          removeRunDependency("velmora-single-tab");
          return new Promise(function () {});
        });
      });
    }
    addRunDependency("velmora-saves");
    FS.mkdir("/velmora");
    FS.mount(IDBFS, {}, "/velmora");
    FS.syncfs(true, function (error) {
      if (error) console.error("velmora: the saved game could not be read from the browser's storage: " + error);
      removeRunDependency("velmora-saves");
    });
  });

  // One write to IndexedDB at a time; what changes meanwhile is written when it ends.
  let busy = false;
  let again = false;
  Module["velmoraFlush"] = function () {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) console.error("velmora: the game could not be saved to the browser's storage: " + error);
      if (again) {
        again = false;
        Module["velmoraFlush"]();
      }
    });
  };
  Module["velmoraFlushIdle"] = function () {
    return !busy && !again;
  };

  // For the page's tests and tools: the stored profile as `velmora profile show` prints it, whether every
  // committed save reached the browser's storage, and frame figures.
  window.velmoraProfile = function () {
    return Module["ccall"]("velmora_profile_json", "string", [], []);
  };
  window.velmoraSaveIdle = function () {
    return Module["ccall"]("velmora_save_idle", "number", [], []) === 1;
  };
  window.velmoraFrameStats = function () {
    return JSON.parse(Module["ccall"]("velmora_frame_stats", "string", [], []));
  };
  // The game's sound goes through emscripten's OpenAL, whose AudioContext the browser holds suspended until
  // the player's first gesture. The library resumes it on the first touchstart only, which Chrome does not
  // count as a gesture, and never tries again: every touch, click or key tries until it runs.
  function audioContext() {
    return typeof AL !== "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx : null;
  }
  function resumeAudio() {
    const context = audioContext();
    if (context && context.state === "suspended") context.resume().catch(function () {});
  }
  for (const name of ["pointerup", "touchend", "click", "keydown"]) document.addEventListener(name, resumeAudio, true);

  // For the page's tests: the game's AudioContext (its state, null when there is none) and what the game's
  // sound reached (velmora_audio_json).
  window.velmoraAudio = function () {
    const figures = JSON.parse(Module["ccall"]("velmora_audio_json", "string", [], []));
    const context = audioContext();
    figures.context = context ? context.state : null;
    figures.contextSeconds = context ? context.currentTime : 0;
    return figures;
  };
  Module["printErr"] = function (text) {
    console.error(text);
  };
})();
