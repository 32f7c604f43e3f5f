/*
 * Holds the program's single OpenAL device and context, and one buffer for each clip uploaded to
 * it. Sound starts disabled, so Get returns null until SetEnabled(true); SetDiagnostics must come
 * before the first Get for a failed opening to be reported.
 */
#include "platform/app/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/core/diagnostics.h"
#include "platform/resources/audio_clip.h"

namespace solar {
namespace {

struct DeviceState {
  bool enabled = false;
  bool failed = false;
  Diagnostics* diagnostics = nullptr;
  std::unique_ptr<AudioDevice> device;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

}  // namespace

void AudioDevice::SetEnabled(bool enabled) {
  State().enabled = enabled;
  if (!enabled) Close();
}

bool AudioDevice::Enabled() {
  return State().enabled;
}

void AudioDevice::SetDiagnostics(Diagnostics* diagnostics) {
  State().diagnostics = diagnostics;
}

AudioDevice* AudioDevice::Get() {
  DeviceState& state = State();
  if (!state.enabled || state.failed) return nullptr;
  if (state.device) return state.device.get();
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* context = device != nullptr ? alcCreateContext(device, nullptr) : nullptr;
  if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context != nullptr) alcDestroyContext(context);
    if (device != nullptr) alcCloseDevice(device);
    // Tried once: a machine without sound stays silent rather than retrying every sound.
    state.failed = true;
    if (state.diagnostics != nullptr) {
      state.diagnostics->Report("audio-unavailable",
                                "no audio device could be opened; playing without sound");
    }
    return nullptr;
  }
  state.device.reset(new AudioDevice());
  state.device->device_ = device;
  state.device->context_ = context;
  return state.device.get();
}

AudioDevice* AudioDevice::Current() {
  return State().device.get();
}

void AudioDevice::Close() {
  State().device.reset();
  // Forgetting the failure lets a later Get try to open a device again.
  State().failed = false;
}

AudioDevice::~AudioDevice() {
  // Buffers go first, while their context is still current, since al calls act on the current
  // context.
  for (const auto& [clip, buffer] : buffers_) {
    ALuint name = buffer;
    alDeleteBuffers(1, &name);
  }
  // The context is detached before it is destroyed, and the device closes last because it cannot
  // close while it has a context.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned AudioDevice::BufferFor(const AudioClip& clip) {
  if (auto found = buffers_.find(&clip); found != buffers_.end()) return found->second;
  if (clip.channels != 1 && clip.channels != 2) return 0;
  const std::vector<int16_t> samples = clip.LoopSamples();
  ALuint buffer = 0;
  // Clears any older error, so the check below judges this upload alone.
  alGetError();
  alGenBuffers(1, &buffer);
  // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
  alBufferData(buffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  // The key is the clip's address, so a clip must outlive the device. Failed uploads are not
  // stored and are tried again on the next call.
  buffers_[&clip] = buffer;
  return buffer;
}

}  // namespace solar
