#pragma once
// Whole frames compared with stored pictures (PNG files of a fixture folder): pixels may differ by
// a few levels (rasteriser rounding), and at most 0.2 % of them by more. A frame that does not
// match is written out (<build>/test-output/<suite>.<test>.<name>.png) for a look, or to replace
// the stored picture after a deliberate change.
#include <string>

#include "support/FramePixels.h"

namespace testsupport {

bool readPng(const std::string& path, Image& image);

// Compares the colour channels of the frame with directory/name.png.
::testing::AssertionResult matchesGolden(const Image& got, const std::string& directory, const std::string& name);

}  // namespace testsupport
