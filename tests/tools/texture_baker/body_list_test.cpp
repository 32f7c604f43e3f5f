/*
 * Feeds short texts to the body list parser and checks which records are kept, what they hold and
 * how they group by category.
 */
#include "body_list.h"

#include <gtest/gtest.h>

namespace solar::baker {
namespace {

TEST(BodyList, ReadsRecordsUpToEndWithTheirTextureNames) {
  const auto list = BodyList::Parse(
      "Name=Sun\r\nCategory=Star\r\nCREATE\r\n"
      "Name=Earth Clouds\nCategory=Clouds\nTextureName=EarthClouds\nRadius=6.376\nCREATE\n"
      "Name=Belt\nCategory=AsteroidField\nTextureName=Asteroid#\nAsteroidaTextureRnd=4\nCREATE\n"
      "Name=Open\nCategory=Planet\n"  // no CREATE: dropped
      "END\n"
      "Name=After\nCategory=Planet\nCREATE\n");
  const auto& bodies = list.Bodies();
  ASSERT_EQ(bodies.size(), 3u);
  // Sun names no texture and its lines end in CRLF, so the expected name is its own Name without
  // the carriage return.
  EXPECT_EQ(bodies[0].textureName, "Sun");
  EXPECT_EQ(bodies[1].textureName, "EarthClouds");
  EXPECT_DOUBLE_EQ(bodies[1].radius, 6.376);
  EXPECT_EQ(bodies[2].textureRnd, 4);
  ASSERT_EQ(list.Spheres().size(), 1u);
  EXPECT_EQ(list.OfCategory("Clouds").size(), 1u);
}

TEST(BodyList, CategoryIsComparedLiterally) {
  const auto list =
      BodyList::Parse("Name=A\nCategory= Planet\nCREATE\nName=B\nCategory=moon\nCREATE\n");
  // The space before Planet is not trimmed and moon is not case-folded, so neither counts.
  EXPECT_TRUE(list.Spheres().empty());
}

}  // namespace
}  // namespace solar::baker
