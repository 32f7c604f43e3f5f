#include "texture_baker.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "body_style.h"
#include "colour_index_table.h"
#include "image_file.h"
#include "noise.h"
#include "normal_map.h"
#include "platform/app/safe_file.h"
#include "ring_painter.h"
#include "sky_painter.h"
#include "star_catalogue.h"
#include "surface_painter.h"
#include "thread_pool.h"

namespace solar::baker {
namespace fs = std::filesystem;
namespace {

constexpr const char* kStellarium = "stellarium-data";
constexpr const char* kMarble = "marble-qt-data";
constexpr const char* kXplanet = "xplanet";
constexpr const char* kStellariumTextures = "usr/share/stellarium/textures/";
constexpr const char* kMarbleEarth = "usr/share/marble/data/maps/earth/";
constexpr const char* kBlueMarble = "usr/share/marble/data/maps/earth/bluemarble/bluemarble.jpg";
constexpr const char* kCityLights = "usr/share/marble/data/maps/earth/citylights/citylights.jpg";
constexpr const char* kSrtmLevel = "usr/share/marble/data/maps/earth/srtm/2";
constexpr int kSrtmRows = 4, kSrtmColumns = 8;
constexpr const char* kBsc = "usr/share/xplanet/stars/BSC";
// The Hipparcos stars to magnitude 7.5 and the table from HIP to HD numbers.
constexpr const char* kHipparcosStars[] = {"usr/share/stellarium/stars/default/stars_0_0v0_8.cat",
                                           "usr/share/stellarium/stars/default/stars_1_0v0_8.cat"};
constexpr const char* kCrossIds = "usr/share/stellarium/stars/default/cross-id.dat";
constexpr const char* kMilkyWay = "milkyway.png";

constexpr const char* kMadeHere = "made by the baker";
constexpr const char* kNoRights = "none (procedural)";
constexpr const char* kNasaPd = "public domain (NASA)";
constexpr const char* kMellinger =
    "free to modify and redistribute with credit: Milky Way panorama by Axel Mellinger, "
    "University of Potsdam";

constexpr float kSeaLevel = 96.5f / 255;

float Smooth(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

const TextureBaker::Size& Largest() {
  return TextureBaker::kSizes[2];
}

std::string SrtmTile(int row, int column) {
  char name[64];
  std::snprintf(name, sizeof name, "/%06d/%06d_%06d.jpg", row, row, column);
  return std::string(kSrtmLevel) + name;
}

// Asset names of the numbered textures of an asteroid field: "#" becomes 1 .. N-1.
std::vector<std::string> NumberedNames(const std::string& pattern, int rnd) {
  std::vector<std::string> names;
  const auto hash = pattern.find('#');
  if (hash == std::string::npos) return {pattern};
  const int last = std::max(1, rnd - 1);
  for (int i = 1; i <= last; ++i) {
    names.push_back(pattern.substr(0, hash) + std::to_string(i) + pattern.substr(hash + 1));
  }
  return names;
}

}  // namespace

TextureBaker::TextureBaker(Options options)
    : options_(std::move(options)), cache_(options_.cache, options_.allowFetch) {}

fs::path TextureBaker::TexturePath(const std::string& name, bool png) const {
  return options_.resources / "Texture" / (name + (png ? ".png" : ".jpg"));
}

std::string TextureBaker::SourceOf(const std::string& package, const std::string& member) const {
  return "/" + member + " from " + cache_.DebName(package);
}

std::optional<Image> TextureBaker::LoadFromPackage(const std::string& package,
                                                   const std::string& member,
                                                   std::vector<std::string>& notes) {
  if (!ready_[package]) return std::nullopt;
  const auto path = cache_.Find(package, member);
  if (!path) {
    notes.push_back(package + " has no /" + member + "; painting procedurally");
    return std::nullopt;
  }
  auto image = ImageFile::Load(*path);
  if (!image) notes.push_back("cannot decode " + path->string() + "; painting procedurally");
  return image;
}

bool TextureBaker::WriteSizes(const std::string& name, const Image& hi, const Image* lo, bool png,
                              const std::string& source, const std::string& licence,
                              const std::string& changes, Credits& credits) {
  bool ok = true;
  for (const auto& size : kSizes) {
    Image scaled = (lo != nullptr && size.width == kSizes[0].width)
                       ? lo->Resized(size.width, size.height)
                       : hi.Resized(size.width, size.height);
    const std::string asset = name + "-" + size.suffix;
    const fs::path path = TexturePath(asset, png);
    ok = (png ? ImageFile::SavePng(scaled, path) : ImageFile::SaveJpeg(scaled, path)) && ok;
    std::string change = changes;
    if (lo != nullptr && size.width == kSizes[0].width) change = "resized";
    credits.Add({asset, source, licence, change});
  }
  return ok;
}

bool TextureBaker::WriteNormalSizes(const std::string& name, const Image& hiNormals,
                                    const std::string& source, const std::string& licence,
                                    const std::string& changes, Credits& credits) {
  bool ok = true;
  for (const auto& size : kSizes) {
    const Image scaled = size.width == hiNormals.Width()
                             ? hiNormals
                             : NormalMap::Resized(hiNormals, size.width, size.height);
    const std::string asset = name + "-Normal-" + size.suffix;
    ok = ImageFile::SavePng(scaled, TexturePath(asset, true)) && ok;
    credits.Add({asset, source, licence, changes});
  }
  return ok;
}

void TextureBaker::PreparePackages(const BodyList& bodies, std::vector<std::string>& notes) {
  std::vector<std::string> stellarium = {std::string(kStellariumTextures) + kMilkyWay, kCrossIds};
  stellarium.insert(stellarium.end(), std::begin(kHipparcosStars), std::end(kHipparcosStars));
  bool earth = false;
  for (const auto& b : bodies.Spheres()) {
    const BodyStyle style = BodyStyle::Of(b.textureName);
    if (style.HasMap()) stellarium.push_back(kStellariumTextures + style.map);
    earth = earth || b.textureName == "Earth";
  }
  const std::vector<std::pair<std::string, std::vector<std::string>>> wanted = {
      {kStellarium, stellarium},
      {kMarble, earth ? std::vector<std::string>{kBlueMarble, kCityLights, kSrtmLevel}
                      : std::vector<std::string>{}},
      {kXplanet, {kBsc}},
  };
  for (const auto& [package, members] : wanted) {
    if (members.empty()) continue;
    ready_[package] = cache_.Prepare(package, members);
    if (!ready_[package]) {
      const std::string problem = cache_.Problem(package);
      notes.push_back("package " + package + " could not be fetched (" +
                      (problem.empty() ? "" : problem + "; ") +
                      "no network or no apt sources?): what it would give is made without it");
    }
  }
}

bool TextureBaker::Run(const std::function<void(const std::string&)>& log) {
  const auto bodies = BodyList::Read(options_.data);
  if (!bodies) {
    log("cannot read the system description " + options_.data.string());
    return false;
  }
  const auto rings = RingTable::Read(options_.rings);
  if (!rings) log("cannot read the ring table " + options_.rings.string() + "; rings stay empty");
  std::error_code ec;
  fs::create_directories(options_.resources / "Texture", ec);
  fs::create_directories(options_.resources / "Sky", ec);
  std::vector<std::string> notes;
  PreparePackages(*bodies, notes);
  for (const auto& n : notes) log(n);

  jobs_.clear();
  AddSphereJobs(*bodies);
  AddRingJobs(*bodies, rings ? *rings : RingTable{});
  AddAsteroidJobs(*bodies);
  AddSkyJobs();

  std::vector<Credits> credits(jobs_.size());
  std::vector<std::vector<std::string>> jobNotes(jobs_.size());
  std::vector<char> ok(jobs_.size(), 0);
  std::vector<std::function<void()>> work;
  for (std::size_t i = 0; i < jobs_.size(); ++i) {
    work.push_back([&, i]() { ok[i] = jobs_[i].work(credits[i], jobNotes[i]) ? 1 : 0; });
  }
  ThreadPool::Run(work, std::clamp(options_.threads, 1, 8));

  bool allOk = true;
  Credits all;
  for (std::size_t i = 0; i < jobs_.size(); ++i) {
    for (const auto& n : jobNotes[i]) log(n);
    all.Append(credits[i]);
    allOk = allOk && ok[i] != 0;
  }
  const std::string creditsFile = (options_.resources / "Texture" / "CREDITS.md").string();
  allOk = SafeFile::Replace(creditsFile, all.Markdown()).ok && allOk;
  log(std::to_string(all.Entries().size()) + " files written to " + options_.resources.string() +
      " (Texture/, Sky/Stars.txt)");
  return allOk;
}

void TextureBaker::AddSphereJobs(const BodyList& bodies) {
  std::set<std::string> seen;
  bool earth = false;
  // The largest jobs go first so that the threads finish together.
  std::vector<std::string> names;
  for (const auto& b : bodies.Spheres()) {
    if (!seen.insert(b.textureName).second) continue;
    if (b.textureName == "Earth") {
      earth = true;
      continue;
    }
    names.push_back(b.textureName);
  }
  if (earth) AddEarthJobs();
  for (const auto& name : names) {
    jobs_.push_back(
        {[this, name](Credits& c, std::vector<std::string>& n) { return BakeSphere(name, c, n); }});
  }
  for (const auto& b : bodies.OfCategory("Clouds")) {
    if (!seen.insert(b.textureName).second) continue;
    const std::string name = b.textureName;
    jobs_.push_back(
        {[this, name](Credits& c, std::vector<std::string>&) { return BakeClouds(name, c); }});
  }
}

void TextureBaker::AddEarthJobs() {
  jobs_.push_back(
      {[this](Credits& c, std::vector<std::string>& n) { return BakeEarthSurface(c, n); }});
  jobs_.push_back(
      {[this](Credits& c, std::vector<std::string>& n) { return BakeEarthNight(c, n); }});
}

void TextureBaker::AddRingJobs(const BodyList& bodies, const RingTable& table) {
  std::set<std::string> seen;
  for (const auto& b : bodies.OfCategory("Ring")) {
    if (!seen.insert(b.textureName).second) continue;
    const std::string name = b.textureName;
    const auto features = table.Of(b.parent);
    const double outerKm = b.radius * options_.lengthUnitKm;
    jobs_.push_back({[this, name, features, outerKm](Credits& c, std::vector<std::string>& n) {
      return BakeRing(name, features, outerKm, c, n);
    }});
  }
}

void TextureBaker::AddAsteroidJobs(const BodyList& bodies) {
  std::set<std::string> names = {"Asteroid1", "Asteroid2", "Asteroid3"};
  for (const auto& b : bodies.OfCategory("AsteroidField")) {
    for (const auto& n : NumberedNames(b.textureName, b.textureRnd)) names.insert(n);
  }
  for (const auto& name : names) {
    jobs_.push_back({[this, name](Credits& c, std::vector<std::string>& n) {
      return BakeSolid(name, "", c, n);
    }});
  }
}

void TextureBaker::AddSkyJobs() {
  jobs_.insert(jobs_.begin(),
               Job{[this](Credits& c, std::vector<std::string>& n) { return BakeMilkyWay(c, n); }});
  jobs_.push_back({[this](Credits& c, std::vector<std::string>& n) { return BakeStars(c, n); }});
}

bool TextureBaker::BakeSphere(const std::string& name, Credits& credits,
                              std::vector<std::string>& notes) {
  const BodyStyle style = BodyStyle::Of(name);
  switch (style.kind) {
    case BodyStyle::Kind::Star:
      return BakeStar(name, credits);
    case BodyStyle::Kind::Gas:
      return BakeGas(name, credits, notes);
    default:
      return BakeSolid(name, name, credits, notes);
  }
}

bool TextureBaker::BakeStar(const std::string& name, Credits& credits) {
  const BodyStyle style = BodyStyle::Of(name);
  const Image hi =
      SurfacePainter::Star(style, Largest().width, Largest().height, Noise::Hash(name.c_str()));
  return WriteSizes(name, hi, nullptr, false, kMadeHere, kNoRights,
                    "granulation and spots from seeded noise", credits);
}

bool TextureBaker::BakeGas(const std::string& name, Credits& credits,
                           std::vector<std::string>& notes) {
  const BodyStyle style = BodyStyle::Of(name);
  const std::string member = kStellariumTextures + style.map;
  const auto map = LoadFromPackage(style.package, member, notes);
  const Image hi =
      SurfacePainter::Gas(style, map ? &*map : nullptr, Largest().width, Largest().height,
                          Noise::Hash(name.c_str()), name == "Jupiter");
  if (!map) {
    return WriteSizes(name, hi, nullptr, false, kMadeHere, kNoRights,
                      "no real map at hand: faint bands and turbulence from seeded noise", credits);
  }
  const bool enlarged = map->Width() < Largest().width;
  return WriteSizes(name, hi, enlarged ? &*map : nullptr, false, SourceOf(style.package, member),
                    style.licence + ": " + style.credit, enlarged ? "enlarged" : "resized",
                    credits);
}

bool TextureBaker::BakeSolid(const std::string& name, const std::string& styleName,
                             Credits& credits, std::vector<std::string>& notes) {
  BodyStyle style = BodyStyle::Of(styleName);
  if (styleName.empty()) {
    // Asteroids: grey-brown rock, each number a little different.
    const float t = static_cast<float>(Noise::Hash(name.c_str()) % 100) / 100.0f;
    style.light = {0.50f + 0.08f * t, 0.46f + 0.04f * t, 0.40f};
    style.dark = {0.30f + 0.05f * t, 0.27f + 0.03f * t, 0.24f};
    style.craters = 1.5f;
    style.relief = 1.3f;
  }
  std::optional<Image> map;
  std::string member;
  if (style.HasMap()) {
    member = kStellariumTextures + style.map;
    map = LoadFromPackage(style.package, member, notes);
  }
  const auto surface = SurfacePainter::Solid(style, map ? &*map : nullptr, Largest().width,
                                             Largest().height, Noise::Hash(name.c_str()));
  if (map) {
    // Shown as it is. No package holds elevation data of it under a licence we keep, so it
    // gets no normal map: relief made up from its brightness would be painted, not real.
    const bool enlarged = map->Width() < Largest().width;
    std::string changes = enlarged ? "enlarged" : "resized";
    if (style.sulphurColours) changes += "; hues turned to sulphur yellow, orange and frost white";
    changes += "; no relief: no elevation data of it in the packages";
    // A store baked before may still hold normal maps of it, which the explorer would find.
    for (const auto& size : kSizes) {
      std::error_code ignored;
      fs::remove(TexturePath(name + "-Normal-" + size.suffix, true), ignored);
    }
    return WriteSizes(name, surface.color, enlarged && !style.sulphurColours ? &*map : nullptr,
                      false, SourceOf(style.package, member), style.licence + ": " + style.credit,
                      changes, credits);
  }
  const Image normals = NormalMap::FromHeight(surface.height, 0.5f * style.relief);
  bool ok = WriteSizes(name, surface.color, nullptr, false, kMadeHere, kNoRights,
                       "no real map at hand: faint colours, craters and noise from seeded noise",
                       credits);
  ok = WriteNormalSizes(name, normals, kMadeHere, kNoRights,
                        "from the painted height (faint craters, noise)", credits) &&
       ok;
  return ok;
}

bool TextureBaker::BakeEarthSurface(Credits& credits, std::vector<std::string>& notes) {
  const int w = Largest().width;
  const int h = Largest().height;
  auto day = LoadFromPackage(kMarble, kBlueMarble, notes);
  // The relief tiles are one mosaic of the whole globe.
  std::optional<Image> relief;
  if (ready_[kMarble]) {
    Image mosaic;
    for (int row = 0; row < kSrtmRows && (row == 0 || !mosaic.Empty()); ++row) {
      for (int column = 0; column < kSrtmColumns; ++column) {
        auto tile = LoadFromPackage(kMarble, SrtmTile(row, column), notes);
        if (!tile) {
          mosaic = Image();
          break;
        }
        if (mosaic.Empty()) {
          mosaic = Image(tile->Width() * kSrtmColumns, tile->Height() * kSrtmRows, 1);
        }
        const Image grey = tile->WithChannels(1);
        for (int y = 0; y < grey.Height(); ++y) {
          for (int x = 0; x < grey.Width(); ++x) {
            mosaic.At(column * grey.Width() + x, row * grey.Height() + y, 0) = grey.At(x, y, 0);
          }
        }
      }
    }
    if (!mosaic.Empty()) relief = mosaic.Resized(w, h);
  }
  Image color, height, water;
  if (day && relief) {
    color = day->WithChannels(3).Resized(w, h);
    height = Image(w, h, 1);
    water = Image(w, h, 1);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // The relief map holds the sea floor too: sea level sits at grey 96.5 of 255 (found by
        // comparing it with the day map). The sea surface is flat, and ice is no mirror.
        const float v = relief->At(x, y, 0);
        const float sea = 1 - Smooth(kSeaLevel - 0.006f, kSeaLevel + 0.006f, v);
        const float lum = (color.At(x, y, 0) + color.At(x, y, 1) + color.At(x, y, 2)) / 3;
        water.At(x, y, 0) = sea * (1 - Smooth(0.55f, 0.7f, lum));
        // About 40 times the true relief, or the continents would read flat from orbit.
        height.At(x, y, 0) = std::max(0.0f, v - kSeaLevel) * 0.02f;
      }
    }
  } else {
    notes.push_back("Earth: no blue marble or relief maps; painting an Earth-like planet");
    const auto s = SurfacePainter::Ocean(w, h, Noise::Hash("Earth"), water);
    color = s.color;
    height = s.height;
    day.reset();
  }
  const std::string daySource = day ? SourceOf(kMarble, kBlueMarble) : kMadeHere;
  const std::string reliefSource =
      day ? SourceOf(kMarble, std::string(kSrtmLevel) + "/*") : kMadeHere;
  const std::string licence = day ? kNasaPd : kNoRights;
  bool ok = WriteSizes("Earth", color, day ? &*day : nullptr, false, daySource,
                       day ? "public domain (NASA Earth Observatory, Blue Marble)" : kNoRights,
                       day ? "resized" : "continents, seas and ice from seeded noise", credits);
  ok = WriteNormalSizes("Earth", NormalMap::FromHeight(height, 1.0f), reliefSource, licence,
                        day ? "relief tiles joined, resized, turned into normals"
                            : "from the "
                              "painted height",
                        credits) &&
       ok;
  const Image waterRgb = water.WithChannels(3);
  ok = WriteSizes("EarthSpecular", waterRgb, nullptr, true,
                  day ? reliefSource + " and " + daySource : kMadeHere, licence,
                  day ? "water where the relief is at sea level and the day map is blue"
                      : "the painted seas",
                  credits) &&
       ok;
  return ok;
}

bool TextureBaker::BakeEarthNight(Credits& credits, std::vector<std::string>& notes) {
  const int w = Largest().width;
  const int h = Largest().height;
  const auto lights = LoadFromPackage(kMarble, kCityLights, notes);
  if (lights) {
    // The map shows the land in dim blue beneath the lights; on the night side only the
    // lights may glow, so the blue ground goes and the warm lights stay.
    Image glow = lights->WithChannels(3);
    for (int y = 0; y < glow.Height(); ++y) {
      for (int x = 0; x < glow.Width(); ++x) {
        const float keep = Smooth(0.22f, 0.55f, std::min(glow.At(x, y, 0), glow.At(x, y, 1)));
        for (int c = 0; c < 3; ++c) glow.At(x, y, c) *= keep;
      }
    }
    return WriteSizes("EarthNight", glow.Resized(w, h), nullptr, false,
                      SourceOf(kMarble, kCityLights),
                      "public domain (NASA Earth Observatory, Earth's City Lights)",
                      "resized; the dim blue ground beneath the lights removed", credits);
  }
  // The same painted planet as the day side, for where its land is.
  Image water;
  SurfacePainter::Ocean(w, h, Noise::Hash("Earth"), water);
  const Noise noise(Noise::Hash("EarthNight"));
  Image night(w, h, 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float land = 1 - water.At(x, y, 0);
      const float fx = static_cast<float>(x) / static_cast<float>(w) * 300;
      const float fy = static_cast<float>(y) / static_cast<float>(h) * 150;
      const float n = std::max(0.0f, noise.Fbm(fx, fy, 0.5f, 3));
      const float glow = land * n * n * 2.5f;
      night.At(x, y, 0) = glow;
      night.At(x, y, 1) = glow * 0.8f;
      night.At(x, y, 2) = glow * 0.45f;
    }
  }
  return WriteSizes("EarthNight", night, nullptr, false, kMadeHere, kNoRights,
                    "towns scattered over the painted land", credits);
}

bool TextureBaker::BakeClouds(const std::string& name, Credits& credits) {
  const Image hi =
      SurfacePainter::Clouds(Largest().width, Largest().height, Noise::Hash(name.c_str()));
  return WriteSizes(name, hi, nullptr, true, kMadeHere, kNoRights,
                    "no real cloud map in the packages under a licence we keep: cloud cover "
                    "from warped seeded noise, by climate zone",
                    credits);
}

bool TextureBaker::BakeRing(const std::string& name,
                            const std::vector<RingTable::Feature>& features, double outerKm,
                            Credits& credits, std::vector<std::string>& notes) {
  if (features.empty()) notes.push_back(name + ": no ring features in the table; faint haze");
  std::vector<RingTable::Feature> use = features;
  if (use.empty()) use.push_back({"", "haze", outerKm * 0.6, outerKm, 0.05f, 0.5f, 0.5f, 0.5f});
  bool ok = true;
  for (const auto& size : kSizes) {
    const Image strip =
        RingPainter::Paint(use, outerKm, size.width, kRingRows, Noise::Hash(name.c_str()));
    const std::string asset = name + "-" + size.suffix;
    ok = ImageFile::SavePng(strip, TexturePath(asset, true)) && ok;
    credits.Add({asset, kMadeHere, kNoRights,
                 "opacity and colour along the radius from the ring radii of the project data"});
  }
  return ok;
}

bool TextureBaker::BakeMilkyWay(Credits& credits, std::vector<std::string>& notes) {
  const std::string member = std::string(kStellariumTextures) + kMilkyWay;
  const auto panorama = LoadFromPackage(kStellarium, member, notes);
  if (panorama) {
    const Image hi = SkyPainter::FromEquatorial(*panorama, Largest().width, Largest().height);
    return WriteSizes("MilkyWay", hi, nullptr, false, SourceOf(kStellarium, member), kMellinger,
                      "reprojected from equatorial to ecliptic coordinates, resized", credits);
  }
  const Image hi =
      SkyPainter::Procedural(Largest().width, Largest().height, Noise::Hash("MilkyWay"));
  return WriteSizes("MilkyWay", hi, nullptr, false, kMadeHere, kNoRights,
                    "a faint band along the galactic plane", credits);
}

size_t TextureBaker::ColourStars(StarCatalogue& catalogue, std::vector<std::string>& notes) {
  if (!ready_[kStellarium]) return 0;
  ColourIndexTable table;
  for (const char* member : kHipparcosStars) {
    const auto path = cache_.Find(kStellarium, member);
    const auto bytes = path ? ColourIndexTable::ReadFile(*path) : std::nullopt;
    if (!bytes || table.AddCatalogue(*bytes) == 0) {
      notes.push_back("no Hipparcos colour indices in /" + std::string(member));
    }
  }
  const auto crossIds = cache_.Find(kStellarium, kCrossIds);
  const auto text = crossIds ? ColourIndexTable::ReadFile(*crossIds) : std::nullopt;
  if (!text) {
    notes.push_back("no /" + std::string(kCrossIds) + "; the stars stay white");
    return 0;
  }
  table.AddCrossIds(*text);
  catalogue.Recolour(table);
  return catalogue.ColouredCount();
}

bool TextureBaker::BakeStars(Credits& credits, std::vector<std::string>& notes) {
  std::optional<StarCatalogue> catalogue;
  if (ready_[kXplanet]) {
    if (const auto path = cache_.Find(kXplanet, kBsc)) catalogue = StarCatalogue::Read(*path);
  }
  std::string header;
  if (!catalogue) {
    notes.push_back("no bright-star catalogue; Sky/Stars.txt holds no stars");
    catalogue = StarCatalogue{};
    header = "# No star catalogue was available when this was baked.\n";
    credits.Add({"Sky/Stars", kMadeHere, kNoRights, "empty: no catalogue at hand"});
  } else {
    const size_t coloured = ColourStars(*catalogue, notes);
    std::string source = SourceOf(kXplanet, kBsc);
    std::string licence =
        "star catalogue data (Yale Bright Star Catalogue, 5th revised edition, Hoffleit and "
        "Warren; public domain)";
    if (coloured > 0) {
      source += "; colour indices from /" + std::string(kHipparcosStars[0]) + ", /" +
                kHipparcosStars[1] + " and /" + kCrossIds + " from " + cache_.DebName(kStellarium);
      licence +=
          "; colour indices: the Hipparcos Catalogue (ESA 1997, ESA SP-1200; public domain; "
          "this application makes use of the Hipparcos and Tycho catalogues), as packed by "
          "Stellarium";
    }
    credits.Add({"Sky/Stars", source, licence,
                 "equatorial positions turned into ecliptic world directions; colour from the "
                 "B-V index (" +
                     std::to_string(coloured) + " of " + std::to_string(catalogue->Stars().size()) +
                     " stars, matched by HD number), white where none is known"});
    header =
        "# Yale Bright Star Catalogue, 5th revised edition (Hoffleit and Warren), as "
        "shipped in " +
        cache_.DebName(kXplanet) +
        "; converted to ecliptic directions (obliquity 23.4393 degrees)\n";
  }
  return SafeFile::Replace((options_.resources / "Sky" / "Stars.txt").string(),
                           header + catalogue->Text())
      .ok;
}

}  // namespace solar::baker
