#include "colour_index_table.h"

#include <cstdint>
#include <fstream>
#include <sstream>

namespace solar::baker {
namespace {

constexpr uint32_t kMagic = 0x835f040a;
constexpr size_t kHeaderBytes = 32;
constexpr size_t kRecordBytes = 28;
constexpr int kHipparcosRecords = 0;
constexpr int kBaseZones = 20;
// The index is stored in 128 steps from -0.5 to 3.5.
constexpr double kBvStep = 4.0 / 127.0;
constexpr double kBvLowest = -0.5;

uint32_t Word(const std::string& bytes, size_t at) {
  auto b = [&](size_t i) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i]));
  };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

int32_t SignedWord(const std::string& bytes, size_t at) {
  return static_cast<int32_t>(Word(bytes, at));
}

}  // namespace

size_t ColourIndexTable::AddCatalogue(const std::string& bytes) {
  if (bytes.size() < kHeaderBytes || Word(bytes, 0) != kMagic) return 0;
  if (SignedWord(bytes, 4) != kHipparcosRecords) return 0;
  const int32_t level = SignedWord(bytes, 16);
  const double magnitudeMin = SignedWord(bytes, 20) / 1000.0;
  const double magnitudeRange = SignedWord(bytes, 24) / 1000.0;
  const int32_t magnitudeSteps = SignedWord(bytes, 28);
  if (level < 0 || level > 6 || magnitudeSteps <= 0) return 0;
  const size_t zones = static_cast<size_t>(kBaseZones) << (2 * level);
  size_t at = kHeaderBytes + zones * 4;
  if (bytes.size() < at) return 0;
  size_t records = 0;
  for (size_t zone = 0; zone < zones; ++zone) records += Word(bytes, kHeaderBytes + zone * 4);
  if (bytes.size() < at + records * kRecordBytes) return 0;
  for (size_t i = 0; i < records; ++i, at += kRecordBytes) {
    const int hip = static_cast<int>(Word(bytes, at) & 0xffffffu);
    const auto bvStep = static_cast<unsigned char>(bytes[at + 12]);
    const auto magnitudeStep = static_cast<unsigned char>(bytes[at + 13]);
    if (hip == 0) continue;
    const Entry entry{bvStep * kBvStep + kBvLowest,
                      magnitudeMin + magnitudeStep * magnitudeRange / magnitudeSteps};
    auto [found, inserted] = byHip_.try_emplace(hip, entry);
    if (!inserted && entry.magnitude < found->second.magnitude) found->second = entry;
  }
  return records;
}

void ColourIndexTable::AddCrossIds(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Fields may be empty, so read by tabs: HIP, an empty column, SAO, HD, HR.
    std::istringstream fields(line);
    std::string hip, skipped, hd;
    std::getline(fields, hip, '\t');
    std::getline(fields, skipped, '\t');
    std::getline(fields, skipped, '\t');
    std::getline(fields, hd, '\t');
    try {
      if (!hip.empty() && !hd.empty()) hipOfHd_.try_emplace(std::stoi(hd), std::stoi(hip));
    } catch (const std::exception&) {
      // Not a number: not a row of the table.
    }
  }
}

std::optional<std::string> ColourIndexTable::ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::optional<double> ColourIndexTable::OfHip(int hip) const {
  const auto found = byHip_.find(hip);
  if (found == byHip_.end()) return std::nullopt;
  return found->second.bv;
}

std::optional<double> ColourIndexTable::OfHd(int hd) const {
  const auto found = hipOfHd_.find(hd);
  if (found == hipOfHd_.end()) return std::nullopt;
  return OfHip(found->second);
}

}  // namespace solar::baker
