#include "music_baker/music_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace solar::music {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Equal-tempered pitch of a MIDI note number.
double Pitch(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// The nearest frequency that fits a whole number of cycles into the loop.
double FitToLoop(double hertz, double loopSeconds) {
  return std::max(1.0, std::round(hertz * loopSeconds)) / loopSeconds;
}

// 0 … 1 … 0 over [start, start + length), with cosine shoulders of the given width, read at
// time t on a loop of the given period, so a window that runs past the end comes back at the
// start.
double LoopWindow(double t, double start, double length, double shoulder, double period) {
  double local = std::fmod(t - start + period, period);
  if (local >= length) return 0.0;
  auto rise = [shoulder](double x) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x / shoulder);
  };
  if (local < shoulder) return rise(local);
  if (local > length - shoulder) return rise(length - local);
  return 1.0;
}

struct Chord {
  std::array<int, 5> notes;
};

// Cmaj9, Am9, Fmaj7(9), G6sus: open voicings that move by small steps.
constexpr std::array<Chord, 4> kChords = {{
    {{48, 55, 64, 71, 74}},
    {{45, 52, 60, 67, 71}},
    {{41, 48, 57, 64, 67}},
    {{43, 50, 59, 62, 64}},
}};

// Notes of the C major pentatonic scale above middle C, for the bells.
constexpr std::array<int, 7> kBellNotes = {72, 74, 76, 79, 81, 84, 88};

struct Bell {
  double time;
  int note;
  double pan;  // 0 left … 1 right
};

// A fixed scatter: about one bell every one and a half seconds.
std::vector<Bell> BellsFor(double loopSeconds) {
  std::vector<Bell> bells;
  uint32_t state = 20261224u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
  };
  for (double t = 0.7; t < loopSeconds; t += 1.1 + next() * 0.9) {
    bells.push_back(
        {t, kBellNotes[static_cast<size_t>(next() * kBellNotes.size())], 0.2 + 0.6 * next()});
  }
  return bells;
}

}  // namespace

Piece Compose(int sampleRate, double loopSeconds) {
  Piece piece;
  piece.sampleRate = sampleRate;
  piece.frames = static_cast<size_t>(std::llround(loopSeconds * sampleRate));
  const double period = static_cast<double>(piece.frames) / sampleRate;
  piece.samples.assign(piece.frames * 2, 0.0f);
  std::vector<double> left(piece.frames, 0.0), right(piece.frames, 0.0);

  // The pad: each chord holds for a quarter of the loop and fades over three seconds into the
  // next; left and right are tuned a hair apart, which makes the pad breathe.
  const double chordLength = period / static_cast<double>(kChords.size());
  const double shoulder = std::min(3.0, chordLength * 0.5);
  for (size_t c = 0; c < kChords.size(); ++c) {
    const double start = static_cast<double>(c) * chordLength - shoulder * 0.5;
    for (size_t v = 0; v < kChords[c].notes.size(); ++v) {
      const double base = Pitch(kChords[c].notes[v]);
      const double f[2] = {FitToLoop(base * 0.9985, period), FitToLoop(base * 1.0015, period)};
      const double level = 0.11 / (1.0 + 0.25 * static_cast<double>(v));
      for (size_t i = 0; i < piece.frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double w = LoopWindow(t, start, chordLength + shoulder, shoulder, period);
        if (w == 0.0) continue;
        for (int side = 0; side < 2; ++side) {
          const double phase = kTau * f[side] * t;
          // A soft organ: the tone with a little of its octave.
          const double tone = std::sin(phase) + 0.18 * std::sin(2.0 * phase);
          (side == 0 ? left : right)[i] += level * w * tone;
        }
      }
    }
  }

  // The bells: a pure tone with a quieter, faster-fading overtone, dying away over seconds. A
  // bell near the end of the loop rings on into its start.
  for (const Bell& bell : BellsFor(period)) {
    const double f = FitToLoop(Pitch(bell.note), period);
    const double overtone = FitToLoop(Pitch(bell.note) * 2.76, period);
    const size_t ring = static_cast<size_t>(4.0 * sampleRate);
    const size_t first = static_cast<size_t>(bell.time * sampleRate);
    for (size_t k = 0; k < ring; ++k) {
      const double age = static_cast<double>(k) / sampleRate;
      const double attack = std::min(1.0, age / 0.006);
      const double t = bell.time + age;
      const double value = 0.07 * attack *
                           (std::exp(-age / 1.1) * std::sin(kTau * f * t) +
                            0.25 * std::exp(-age / 0.3) * std::sin(kTau * overtone * t));
      const size_t i = (first + k) % piece.frames;
      left[i] += value * (1.0 - bell.pan);
      right[i] += value * bell.pan;
    }
  }

  double peak = 1e-9;
  for (size_t i = 0; i < piece.frames; ++i)
    peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
  // Gentle on the ears: the loudest moment at half of full scale.
  const double gain = 0.5 / peak;
  for (size_t i = 0; i < piece.frames; ++i) {
    piece.samples[2 * i] = static_cast<float>(left[i] * gain);
    piece.samples[2 * i + 1] = static_cast<float>(right[i] * gain);
  }
  return piece;
}

}  // namespace solar::music
