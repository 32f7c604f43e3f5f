#pragma once

#include <map>
#include <memory>
#include <string>

namespace solar {

class Diagnostics;
struct AudioClip;

// The one sound output of the program (OpenAL). It opens on the first sound that plays, and
// only when sound is on: the window plays unless told to be mute, a headless run is silent
// unless asked. Without a device every sound is silent and nothing else changes.
class AudioDevice {
 public:
  static void SetEnabled(bool enabled);
  static bool Enabled();
  // Where "audio-unavailable" is reported, once, when no device opens.
  static void SetDiagnostics(Diagnostics* diagnostics);

  // The open device, opening it if need be; null when sound is off or there is no device.
  static AudioDevice* Get();
  // The device if it is open now, without opening it.
  static AudioDevice* Current();
  // Closes the device and forgets every buffer (at exit).
  static void Close();

  // The device's buffer holding the clip's loop, made on first use; 0 when it cannot be made.
  unsigned BufferFor(const AudioClip& clip);

  ~AudioDevice();

 private:
  AudioDevice() = default;

  void* device_ = nullptr;
  void* context_ = nullptr;
  std::map<const AudioClip*, unsigned> buffers_;
};

}  // namespace solar
