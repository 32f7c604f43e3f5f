#include "star_catalogue.h"

#include "colour_index_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>

namespace solar::baker {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

}  // namespace

void StarCatalogue::EquatorialToWorld(double raDeg, double decDeg, double& x, double& y,
                                      double& z) {
  const double ra = raDeg * kDeg;
  const double dec = decDeg * kDeg;
  const double ex = std::cos(dec) * std::cos(ra);
  const double ey = std::cos(dec) * std::sin(ra);
  const double ez = std::sin(dec);
  // Rotate about the equinox direction by the obliquity into the ecliptic frame.
  const double eps = kObliquity * kDeg;
  const double lx = ex;
  const double ly = ey * std::cos(eps) + ez * std::sin(eps);
  const double lz = -ey * std::sin(eps) + ez * std::cos(eps);
  const double lon = std::atan2(ly, lx);
  const double lat = std::asin(std::clamp(lz, -1.0, 1.0));
  x = std::cos(lat) * std::cos(lon);
  y = std::sin(lat);
  z = std::cos(lat) * std::sin(lon);
}

void StarCatalogue::ColorOfBv(double bv, float& r, float& g, float& b) {
  if (!std::isfinite(bv)) {
    r = g = b = 1;
    return;
  }
  // Blackbody temperature from B-V (Ballesteros 2012), then a smooth fit of the blackbody
  // colour normalised to its brightest channel.
  const double t = 4600.0 * (1.0 / (0.92 * bv + 1.7) + 1.0 / (0.92 * bv + 0.62));
  const double k = std::clamp(t, 2000.0, 40000.0) / 100.0;
  double rr = k <= 66 ? 255 : 329.7 * std::pow(k - 60, -0.1332);
  double gg = k <= 66 ? 99.47 * std::log(k) - 161.1 : 288.1 * std::pow(k - 60, -0.0755);
  double bb = k >= 66 ? 255 : (k <= 19 ? 0 : 138.5 * std::log(k - 10) - 305.0);
  rr = std::clamp(rr, 0.0, 255.0) / 255.0;
  gg = std::clamp(gg, 0.0, 255.0) / 255.0;
  bb = std::clamp(bb, 0.0, 255.0) / 255.0;
  const double peak = std::max({rr, gg, bb, 1e-6});
  // The fit is in display (sRGB) values; the file holds linear colour.
  auto linear = [](double v) { return std::pow(v, 2.2); };
  r = static_cast<float>(linear(rr / peak));
  g = static_cast<float>(linear(gg / peak));
  b = static_cast<float>(linear(bb / peak));
}

StarCatalogue StarCatalogue::Parse(const std::string& text) {
  StarCatalogue catalogue;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    fields.imbue(std::locale::classic());
    double dec = 0, raHours = 0, mag = 0;
    if (!(fields >> dec >> raHours >> mag)) continue;
    if (std::fabs(dec) > 90 || raHours < 0 || raHours > 24) continue;
    Star star{};
    EquatorialToWorld(raHours * 15.0, dec, star.x, star.y, star.z);
    star.magnitude = mag;
    double bv = std::nan("");
    const auto at = line.find("bv=");
    if (at != std::string::npos) {
      std::istringstream bvText(line.substr(at + 3));
      bvText.imbue(std::locale::classic());
      if (!(bvText >> bv)) bv = std::nan("");
    }
    ColorOfBv(bv, star.r, star.g, star.b);
    star.coloured = std::isfinite(bv);
    const auto nameEnd = line.rfind('"');
    if (nameEnd != std::string::npos && nameEnd > line.find('"')) {
      std::istringstream numbers(line.substr(nameEnd + 1));
      numbers.imbue(std::locale::classic());
      int bsc = 0, hd = 0;
      if (numbers >> bsc >> hd && hd > 0) star.hd = hd;
    }
    catalogue.stars_.push_back(star);
  }
  std::stable_sort(catalogue.stars_.begin(), catalogue.stars_.end(),
                   [](const Star& a, const Star& b) { return a.magnitude < b.magnitude; });
  return catalogue;
}

size_t StarCatalogue::Recolour(const ColourIndexTable& table) {
  size_t count = 0;
  for (Star& star : stars_) {
    if (star.coloured || star.hd == 0) continue;
    const auto bv = table.OfHd(star.hd);
    if (!bv) continue;
    ColorOfBv(*bv, star.r, star.g, star.b);
    star.coloured = true;
    ++count;
  }
  return count;
}

size_t StarCatalogue::ColouredCount() const {
  return static_cast<size_t>(
      std::count_if(stars_.begin(), stars_.end(), [](const Star& s) { return s.coloured; }));
}

std::optional<StarCatalogue> StarCatalogue::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

std::string StarCatalogue::Text() const {
  std::string out =
      "# Bright stars: X Y Z (unit direction, ecliptic world axes) MAG (visual) R G B (linear)\n";
  char line[160];
  for (const auto& s : stars_) {
    std::snprintf(line, sizeof line, "%.6f %.6f %.6f %.2f %.3f %.3f %.3f\n", s.x, s.y, s.z,
                  s.magnitude, s.r, s.g, s.b);
    out += line;
  }
  return out;
}

}  // namespace solar::baker
