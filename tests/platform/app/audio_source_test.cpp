#include "platform/app/audio_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

#include "music_baker/vorbis_writer.h"
#include "platform/app/audio_device.h"
#include "platform/core/runtime.h"
#include "platform/resources/resource_store.h"
#include "support/temp_dir.h"

namespace solar {
namespace {

constexpr int kRate = 44100;
// A fifth of a second: the recording below must hear it start over several times.
constexpr size_t kToneFrames = kRate / 5;

// A 440 Hz tone of exactly 88 cycles, in a store of its own.
void WriteTone(const testing::TempDir& dir) {
  std::vector<float> stereo;
  for (size_t i = 0; i < kToneFrames; ++i) {
    const float v = 0.4f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 *
                                                       static_cast<double>(i) / kRate));
    stereo.push_back(v);
    stereo.push_back(v);
  }
  const auto bytes = music::EncodeVorbis(stereo, kRate, 0.4f, {});
  std::filesystem::create_directories(dir.Path() / "store" / "Audio");
  std::ofstream(dir.Path() / "store" / "Audio" / "Tone.ogg", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The float samples of the data chunk of a WAV file as OpenAL Soft's file writer leaves it.
std::vector<float> ReadWaveFloats(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      const size_t count = std::min<size_t>(size, bytes.size() - at - 8) / sizeof(float);
      std::vector<float> samples(count);
      std::memcpy(samples.data(), bytes.data() + at + 8, count * sizeof(float));
      return samples;
    }
    at += 8 + size;
  }
  return {};
}

// OpenAL Soft's "wave" back end records what the program plays into a file, in real time.
TEST(AudioSourceRecording, TheLoopReallyPlaysAndStartsOver) {
  testing::TempDir dir;
  WriteTone(dir);
  const auto wave = dir.Path() / "played.wav";
  const auto config =
      dir.Write("alsoft.conf", "[general]\ndrivers = wave\n[wave]\nfile = " + wave.string() + "\n");
  setenv("ALSOFT_CONF", config.c_str(), 1);

  {
    ResourceStore store(dir.Path() / "store");
    Runtime runtime(store);
    AudioDevice::SetEnabled(true);
    AudioSource& source = runtime.GetScene().CreateObject("Music").AddComponent<AudioSource>();
    source.clipPath = "Audio/Tone";
    runtime.Frame(0.02f);
    if (AudioDevice::Current() == nullptr) GTEST_SKIP() << "OpenAL Soft's wave writer is missing";
    EXPECT_TRUE(source.IsPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_TRUE(source.IsPlaying()) << "a looping source never ends";
  }
  AudioDevice::SetEnabled(false);
  unsetenv("ALSOFT_CONF");

  const std::vector<float> samples = ReadWaveFloats(wave);
  ASSERT_GT(samples.size(), static_cast<size_t>(kRate)) << "less than half a second recorded";
  // Skip the writer's start; then every tenth of a second holds the tone, also long after the
  // clip's own fifth of a second has passed.
  const size_t window = kRate / 10 * 2;
  size_t first = 0;
  while (first < samples.size() && std::fabs(samples[first]) < 1e-3f) ++first;
  ASSERT_LT(first, samples.size()) << "nothing but silence was recorded";
  int windows = 0;
  for (size_t at = first; at + window <= samples.size() - window; at += window) {
    double energy = 0.0;
    for (size_t i = at; i < at + window; ++i) energy += samples[i] * samples[i];
    EXPECT_GT(std::sqrt(energy / window), 0.1) << "silent at " << at / 2 << " frames";
    ++windows;
  }
  EXPECT_GE(windows, 5) << "too short a recording to hear the loop start over";
}

TEST(AudioSourceRecording, SilentWithoutSoundAndWithoutAClip) {
  testing::TempDir dir;
  ResourceStore store(dir.Path());
  Runtime runtime(store);
  AudioDevice::SetEnabled(false);
  AudioSource& source = runtime.GetScene().CreateObject("Music").AddComponent<AudioSource>();
  source.clipPath = "Audio/Missing";
  runtime.Frame(0.02f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(AudioDevice::Current(), nullptr) << "sound is off: no device is opened";
  EXPECT_TRUE(runtime.GetDiagnostics().Has("audio-clip-missing"));
}

}  // namespace
}  // namespace solar
