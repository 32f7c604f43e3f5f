#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace solar::baker {

class ColourIndexTable;

// The bright-star catalogue turned into the world's sky: unit directions in ecliptic
// coordinates (x = cos b cos l, y = sin b, z = cos b sin l), magnitude and colour, brightest
// first.
class StarCatalogue {
 public:
  struct Star {
    double x, y, z;
    double magnitude;
    float r = 1, g = 1, b = 1;
    int hd = 0;  // Henry Draper number; 0 when the line gives none
    bool coloured = false;
  };

  // Obliquity of the ecliptic (J2000), degrees.
  static constexpr double kObliquity = 23.4393;

  // Parses lines "Dec RA Mag ..." (degrees, hours, magnitude; xplanet's layout of the Yale
  // catalogue, where a quoted name is followed by the BSC and HD numbers) with an optional B-V
  // index as a later field "bv=VALUE"; '#' lines and lines that do not start with three
  // numbers are skipped.
  static StarCatalogue Parse(const std::string& text);
  static std::optional<StarCatalogue> Read(const std::filesystem::path& path);

  // Direction of a point of the equatorial sphere in world (ecliptic) coordinates.
  static void EquatorialToWorld(double raDeg, double decDeg, double& x, double& y, double& z);
  // Linear RGB of a star of colour index B-V (white for an unknown index).
  static void ColorOfBv(double bv, float& r, float& g, float& b);

  // Colours the stars without an index of their own from the table, by HD number; returns how
  // many were coloured.
  size_t Recolour(const ColourIndexTable& table);
  // Stars coloured from an index, from their own line or the table.
  size_t ColouredCount() const;

  const std::vector<Star>& Stars() const { return stars_; }
  // "X Y Z MAG R G B" per line after a '#' header.
  std::string Text() const;

 private:
  std::vector<Star> stars_;
};

}  // namespace solar::baker
