// Server and directx pixmaps on surfaces of the x11 backend.
#include <gtest/gtest.h>

#include "../pxmap_surface_checks.h"
#include "support/test_support.h"

namespace {

TEST(PxmapSurfacesX11, SameResultsAsHeadless) {
  KIVO_X11_OR_SKIP();
  kivo::test::check_surface_pixmaps();
}

}  // namespace
