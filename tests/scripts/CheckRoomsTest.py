#!/usr/bin/env python3
"""scripts/check-rooms: the tree as it is passes; a copy of it with one include planted against a door fails,
naming the file, the line and the rule. Usage: CheckRoomsTest.py CHECKOUT"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKOUT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
SCRIPT = os.path.join(CHECKOUT, "scripts", "check-rooms")
FOLDERS = ("platform", "kit", "game", "services", "bot", "app", "tools")

# (file planted in the copy, its include, what the fault line must say). Each is one door of the README.
BAD = [
    ("game/hud/Planted.cpp", '#include "game/level/GameLoopManager.h"', "game/hud may include only"),
    ("game/flow/Planted.cpp", '#include "game/hud/InGameUIManager.h"', "game/flow may include only"),
    ("game/paint/Planted.cpp", '#include "game/build/Car.h"', "game/paint may include only"),
    ("game/build/Planted.h", '#include "game/economy/SellingManager.h"', "game/build may include only"),
    ("services/Planted.cpp", '#include "game/build/Car.h"', "services may include only"),
    ("services/Planted.h", '#include "game/hud/InGameUIManager.h"', "services may include only"),
    ("kit/Planted.cpp", '#include "game/flow/Data.h"', "kit may include only"),
    ("kit/Planted.cpp", '#include "platform/gl/GameWindow.h"', "kit may include only"),
    ("platform/core/Planted.h", '#include "kit/SceneSingleton.h"', "platform/core may include only"),
    ("platform/ui/Planted.cpp", '#include "platform/gl/GameWindow.h"', "platform/ui may include only"),
    ("platform/render/Planted.cpp", '#include "services/AdManager.h"', "platform/render may include only"),
    ("platform/newroom/Planted.cpp", '#include "platform/gl/GameWindow.h"', "platform/newroom may include only"),
    ("platform/newroom/Planted.cpp", '#include "kit/SceneSingleton.h"', "platform/newroom may include only"),
    ("bot/Planted.cpp", '#include "app/Cli.h"', "bot never includes app/"),
    ("game/level/Planted.cpp", '#include "tests/harness/TestWorld.h"', "game/level never includes tests/"),
    ("platform/render/Planted.cpp", "#include <SDL2/SDL.h>", "only platform/gl includes SDL"),
    ("kit/Planted.cpp", "#include <epoxy/gl.h>", "only platform/gl includes GL"),
    ("platform/sdk/Planted.cpp", "#include <sqlite3.h>", "only platform/store includes SQLite"),
    ("platform/sdk/Planted.cpp", "#include <AL/al.h>", "only platform/audio includes the audio library"),
    ("platform/audio/Planted.cpp", '#include "platform/ui/Text.h"', "platform/audio may include only"),
    ("platform/gl/Planted.cpp", "#include <emscripten/html5.h>", "only platform/web includes the browser's API"),
    ("kit/Planted.cpp", '#include "platform/web/WebWindow.h"', "kit may include only"),
    ("platform/paint/Planted.cpp", "#include <btBulletCollisionCommon.h>", "only platform/physics includes the collision library"),
]

# Includes the doors let through, planted the same way: the copy still passes.
GOOD = [
    ("game/level/Planted.cpp", '#include "game/economy/SellingManager.h"'),
    ("game/economy/Planted.cpp", '#include "game/build/ChooseCarManager.h"'),
    ("services/Planted.cpp", '#include "game/flow/UserManager.h"'),
    ("bot/Planted.cpp", '#include "game/level/GameLoopManager.h"'),
    # A platform room not in the rules yet sees the engine below the window.
    ("platform/newroom/Planted.cpp", '#include "platform/ui/Text.h"'),
    ("app/Planted.cpp", "#include <SDL2/SDL.h>"),
    ("tools/Planted.cpp", '#include "platform/gl/GameWindow.h"'),
    ("platform/gl/Planted.cpp", "#include <epoxy/gl.h>"),
    ("platform/web/Planted.cpp", '#include "platform/gl/GlRenderer.h"'),
    ("platform/web/Planted.cpp", "#include <emscripten/html5.h>"),
    ("platform/store/Planted.cpp", "#include <sqlite3.h>"),
]


def run(root):
    done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
    return done.returncode, done.stdout


class CheckRooms(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="velmora-rooms.")
        for folder in FOLDERS:
            shutil.copytree(os.path.join(CHECKOUT, folder), os.path.join(cls.scratch, folder))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def plant(self, path, include):
        full = os.path.join(self.scratch, path)
        self.assertFalse(os.path.exists(full), path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write("// planted\n" + include + "\n")
        self.addCleanup(os.remove, full)

    def test_the_tree_keeps_every_door(self):
        status, out = run(CHECKOUT)
        self.assertEqual((status, out), (0, ""))

    def test_a_planted_include_against_a_door_fails_naming_file_line_and_rule(self):
        for path, include, rule in BAD:
            with self.subTest(path=path, include=include):
                self.plant(path, include)
                status, out = run(self.scratch)
                self.assertEqual(status, 1, out)
                lines = out.splitlines()
                self.assertEqual(len(lines), 1, out)
                self.assertTrue(lines[0].startswith("%s:2: %s: " % (path, include)), lines[0])
                self.assertIn(rule, lines[0])
                self.doCleanups()

    def test_includes_through_the_doors_pass(self):
        for path, include in GOOD:
            with self.subTest(path=path, include=include):
                self.plant(path, include)
                self.assertEqual(run(self.scratch), (0, ""))
                self.doCleanups()


if __name__ == "__main__":
    unittest.main()
