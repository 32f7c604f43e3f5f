#include "platform/render/gles3/gles3_backend.h"

#include <gtest/gtest.h>

#include <string>

namespace solar {
namespace {

struct SamplesCase {
  std::string name;
  const char* renderer;
  int asked;
  int expected;
};

class DefaultSamplesTest : public ::testing::TestWithParam<SamplesCase> {};

// Multisampling on a software renderer costs nearly half of each frame; a GPU keeps what the
// program asks for.
TEST_P(DefaultSamplesTest, NoneOnSoftwareRenderersAndTheAskedOnGpus) {
  EXPECT_EQ(Gles3Backend::DefaultSamples(GetParam().renderer, GetParam().asked),
            GetParam().expected);
}

const SamplesCase kSamplesCases[] = {
    {"llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", 4, 1},
    {"softpipe", "softpipe", 4, 1},
    {"swiftshader",
     "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", 4, 1},
    {"gpu", "Mali-G78", 4, 4},
    {"gpu_asked_more", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 8, 8},
    {"unknown_renderer", "", 4, 4},
};

INSTANTIATE_TEST_SUITE_P(Renderers, DefaultSamplesTest, ::testing::ValuesIn(kSamplesCases),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace solar
