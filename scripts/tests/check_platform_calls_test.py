#!/usr/bin/env python3
"""Tests of scripts/check_platform_calls.sh on small source trees written to a temporary folder."""
import os
import subprocess
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check_platform_calls.sh")


class CheckPlatformCalls(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as source:
                    source.write(text)
            return subprocess.run(["bash", CHECK, root], capture_output=True, text=True)

    def test_allowed_places_pass(self):
        result = self.run_check({
            "engine/src/platform/GLDevice.cpp": "#include <epoxy/gl.h>\nvoid f() { glClear(0); SDL_Quit(); }\n",
            "engine/src/platform/Audio.cpp": "#include <AL/al.h>\nvoid f() { alGetError(); }\n",
            "engine/src/sound_system/SoundDeviceOAL.cpp":
                "#include <AL/al.h>\n#include <AL/alc.h>\nvoid f() { alcOpenDevice(0); alListenerf(0, 1); }\n",
            "engine/src/sound_system/SoundManager.h": "class SoundDeviceOAL;\nusing OALName = unsigned int;\n",
            "game/src/Game.cpp": "void f() { mAlpha = 1; }\n",
        })
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_outside_uses_fail(self):
        cases = [
            ("engine/src/Render.cpp", "void f() { glDrawArrays(0, 0, 3); }\n", "OpenGL or SDL"),
            ("game/src/Window.h", "#include <SDL2/SDL.h>\n", "OpenGL or SDL"),
            ("engine/src/sound_system/SoundOAL.h", "#include <AL/al.h>\n", "OpenAL"),
            ("engine/src/sound_system/SoundManager.h", '#include "AL/alc.h"\n', "OpenAL"),
            ("engine/src/sound_system/VideoPlayer.cpp", "void f() { alSourcePlay(source); }\n", "OpenAL"),
            ("game/src/Music.cpp", "void f() { alcMakeContextCurrent(nullptr); }\n", "OpenAL"),
        ]
        for path, text, kind in cases:
            with self.subTest(path=path):
                result = self.run_check({path: text})
                self.assertNotEqual(result.returncode, 0, result.stdout)
                self.assertIn(kind, result.stdout)
                self.assertIn(path, result.stdout)


if __name__ == "__main__":
    unittest.main()
