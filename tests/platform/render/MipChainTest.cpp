// The mip chain made on the CPU for the sky's noise: the shape of the chain, and the same levels (within a step of
// rounding) as the driver's own glGenerateMipmap makes from the level above.
#include "platform/render/internal/MipChain.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/render/GlTestSupport.h"

namespace bl {
namespace {

using render_detail::mipChain;

std::vector<std::uint8_t> pattern(int size) {
  std::vector<std::uint8_t> image(static_cast<std::size_t>(size * size));
  std::uint32_t state = 12345u;
  for (std::uint8_t& texel : image) {
    state = state * 1664525u + 1013904223u;
    texel = static_cast<std::uint8_t>(state >> 24);
  }
  return image;
}

TEST(MipChainTest, HalvesDownToOneTexelAveragingEachSquareOfFour) {
  // 2 x 2 rows: 0 1 / 2 4 and so on; the mean of 0, 1, 2, 4 is 1.75, rounded to 2.
  const std::vector<std::uint8_t> image{0, 1, 10, 10, 2, 4, 10, 11, 255, 255, 0, 0, 255, 254, 0, 1};
  const auto chain = mipChain(image, 4);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0], image);
  EXPECT_EQ(chain[1], (std::vector<std::uint8_t>{2, 10, 255, 0}));
  EXPECT_EQ(chain[2], (std::vector<std::uint8_t>{67}));  // (2 + 10 + 255 + 0) / 4 = 66.75
  EXPECT_EQ(mipChain({7}, 1), (std::vector<std::vector<std::uint8_t>>{{7}}));
}

class MipChainGlTest : public test::GlFixture {};

TEST_F(MipChainGlTest, MatchesTheDriversGeneratedLevels) {
  if (!epoxy_is_desktop_gl()) GTEST_SKIP() << "reading a texture back needs desktop GL";
  constexpr int kSize = 64;
  const std::vector<std::uint8_t> image = pattern(kSize);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, image.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  ASSERT_EQ(mipChain(image, kSize).size(), 7u);
  // Each level from the driver's level above it: rounding differences would add up down a whole chain.
  std::vector<std::uint8_t> above = image;
  for (int mip = 1; (kSize >> mip) > 0; ++mip) {
    const int side = kSize >> mip;
    std::vector<std::uint8_t> driver(static_cast<std::size_t>(side * side));
    glGetTexImage(GL_TEXTURE_2D, mip, GL_RED, GL_UNSIGNED_BYTE, driver.data());
    const std::vector<std::uint8_t> ours = mipChain(above, side * 2)[1];
    ASSERT_EQ(ours.size(), driver.size()) << "level " << mip;
    for (std::size_t i = 0; i < driver.size(); ++i) {
      ASSERT_LE(std::abs(static_cast<int>(ours[i]) - static_cast<int>(driver[i])), 1)
          << "level " << mip << ", texel " << i;
    }
    above = driver;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glDeleteTextures(1, &texture);
}

}  // namespace
}  // namespace bl
