#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "body_list.h"
#include "credits.h"
#include "image.h"
#include "package_cache.h"
#include "ring_table.h"
#include "star_catalogue.h"

namespace solar::baker {

// Bakes every texture of a system description into the resource store (Texture/), the star
// catalogue (Sky/Stars.txt) and the credits, from Debian's packages where they have a map we
// may keep and procedurally elsewhere. Same inputs, same bytes.
class TextureBaker {
 public:
  struct Options {
    std::filesystem::path data;       // the system description
    std::filesystem::path rings;      // the ring feature table
    std::filesystem::path resources;  // the resource store to write into
    std::filesystem::path cache;      // the package cache
    bool allowFetch = true;           // may run apt-get download
    int threads = 8;
    double lengthUnitKm = 1000;  // the description's length unit
  };

  struct Size {
    const char* suffix;
    int width;
    int height;
  };
  static constexpr Size kSizes[3] = {{"Lo", 256, 128}, {"Mi", 1024, 512}, {"Hi", 2048, 1024}};
  static constexpr int kRingRows = 16;

  explicit TextureBaker(Options options);

  // Bakes everything; false only when the description cannot be read or a file cannot be
  // written. Progress and every fallback to procedural go to `log`, one line each.
  bool Run(const std::function<void(const std::string&)>& log);

 private:
  struct Job {
    std::function<bool(Credits&, std::vector<std::string>&)> work;
  };

  void PreparePackages(const BodyList& bodies, std::vector<std::string>& notes);
  void AddSphereJobs(const BodyList& bodies);
  void AddEarthJobs();
  void AddRingJobs(const BodyList& bodies, const RingTable& table);
  void AddAsteroidJobs(const BodyList& bodies);
  void AddSkyJobs();

  bool BakeSphere(const std::string& name, Credits& credits, std::vector<std::string>& notes);
  bool BakeGas(const std::string& name, Credits& credits, std::vector<std::string>& notes);
  bool BakeStar(const std::string& name, Credits& credits);
  bool BakeSolid(const std::string& name, const std::string& styleName, Credits& credits,
                 std::vector<std::string>& notes);
  bool BakeEarthSurface(Credits& credits, std::vector<std::string>& notes);
  bool BakeEarthNight(Credits& credits, std::vector<std::string>& notes);
  bool BakeClouds(const std::string& name, Credits& credits);
  bool BakeRing(const std::string& name, const std::vector<RingTable::Feature>& features,
                double outerKm, Credits& credits, std::vector<std::string>& notes);
  bool BakeMilkyWay(Credits& credits, std::vector<std::string>& notes);
  bool BakeStars(Credits& credits, std::vector<std::string>& notes);
  // Colours the catalogue from the Hipparcos colour indices; returns the stars with a colour.
  size_t ColourStars(StarCatalogue& catalogue, std::vector<std::string>& notes);

  // Writes the three sizes of a colour map (JPEG, or PNG with alpha) from the largest one;
  // `lo` replaces the downsized largest for "-Lo" when given (a real map at its own size).
  bool WriteSizes(const std::string& name, const Image& hi, const Image* lo, bool png,
                  const std::string& source, const std::string& licence, const std::string& changes,
                  Credits& credits);
  bool WriteNormalSizes(const std::string& name, const Image& hiNormals, const std::string& source,
                        const std::string& licence, const std::string& changes, Credits& credits);
  std::optional<Image> LoadFromPackage(const std::string& package, const std::string& member,
                                       std::vector<std::string>& notes);
  std::string SourceOf(const std::string& package, const std::string& member) const;

  std::filesystem::path TexturePath(const std::string& name, bool png) const;

  Options options_;
  PackageCache cache_;
  std::map<std::string, bool> ready_;  // package -> could be read
  std::vector<Job> jobs_;
};

}  // namespace solar::baker
