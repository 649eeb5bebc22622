// One hidden window for a whole test suite that draws with the real GLES3 renderer (SDL's
// offscreen driver under ctest). The window outlives every test's runtime, whose render
// system draws into it:
//   static void SetUpTestSuite() { testsupport::TestWindow::Open(320, 240); }
//   static void TearDownTestSuite() { testsupport::TestWindow::Close(); }
#pragma once

namespace testsupport::TestWindow {

void Open(int width, int height);
void Close();

}  // namespace testsupport::TestWindow
