/*
 * Implements the handle-based audio calls on top of one mixer, which either a device callback or
 * AudioRender pulls for stereo frames. AudioInit has to succeed before samples or music can be
 * loaded; each load registers an entry in the mixer under a new handle, and playing adds a voice
 * or starts a module player. Calls report failure by a false or zero result and leave the reason
 * in a shared error code. Slow work such as decoding, module building and most freeing is kept
 * outside the mixer lock, so the mixing thread waits only for brief list changes.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <mutex>

#include "platform/FileSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"

namespace {

// The device callback touches just the lock and the mixer. The remaining fields belong to the
// game's thread, which is why many functions read `started`, `device` or `error` without locking.
struct AudioState {
  std::mutex lock;  // held by the device thread while it mixes
  std::unique_ptr<Mixer> mixer;
  bool started = false;
  bool device = false;
  int error = AUDIO_OK;
  int sampleVolume = 100;
  int musicVolume = 100;
  uint32_t nextHandle = 1;
  bool forceNoDevice = false;
  // Each music's next fresh instance, made on a thread of its own: building
  // one takes milliseconds, which a reset start must not cost the game.
  std::map<AudioHandle, std::future<std::unique_ptr<ModulePlayer>>> spares;
};

// Never destroyed: the game's static Sound shuts the output down from its own
// destructor at exit, which may run after this file's statics are gone.
AudioState& S() {
  static AudioState* state = new AudioState;
  return *state;
}

// Takes no lock, so it can be called with or without the mixer lock held; the mutex is not
// recursive.
bool Fail(int code) {
  S().error = code;
  return false;
}

AudioHandle FailHandle(int code) {
  S().error = code;
  return 0;
}

bool Ok() {
  S().error = AUDIO_OK;
  return true;
}

// Samples, voices and musics draw from this one counter, which lets a channel handle be looked up
// among both musics and voices. After 4294967295 the increment wraps to 0, which means failure, so
// the counter moves on to 1.
uint32_t NewHandle() {
  uint32_t h = S().nextHandle++;
  if (S().nextHandle == 0) S().nextHandle = 1;
  return h;
}

// Frees the instance a reset start replaced, then builds the next fresh one:
// both off the game's thread.
std::unique_ptr<ModulePlayer> BuildSpare(std::shared_ptr<const std::vector<uint8_t>> bytes, int rate,
                                         std::unique_ptr<ModulePlayer> old) {
  // Released before the build, so the replaced instance and its successor don't occupy memory
  // together.
  old.reset();
  return ModulePlayer::Create(bytes, rate);
}

// Callers make sure the music has no pending entry: the destructor of a future from std::async
// waits for its task, so overwriting an unfinished one would stall the game's thread.
void PrepareSpare(AudioHandle music, std::shared_ptr<const std::vector<uint8_t>> bytes,
                  std::unique_ptr<ModulePlayer> old) {
  S().spares[music] =
      std::async(std::launch::async, BuildSpare, std::move(bytes), S().mixer->OutputRate(), std::move(old));
}

// The ready fresh instance of `music` (waiting for it when it is still being
// built), or null when there is none.
std::unique_ptr<ModulePlayer> TakeSpare(AudioHandle music) {
  // A future's result can be fetched once, so the entry is erased along with it. The result may
  // itself be null if the build failed, and callers must handle that like a missing entry.
  auto it = S().spares.find(music);
  if (it == S().spares.end() || !it->second.valid()) return nullptr;
  std::unique_ptr<ModulePlayer> spare = it->second.get();
  S().spares.erase(it);
  return spare;
}

// Runs on the device's thread. `out` holds two floats per frame, so 512 frames means 1024 values.
// Without a mixer the buffer is still filled, with silence, because the device plays whatever is
// left in it.
void FillFromDevice(float* out, int frames) {
  std::lock_guard<std::mutex> guard(S().lock);
  if (S().mixer)
    S().mixer->Mix(out, frames);
  else
    std::fill(out, out + 2 * frames, 0.0f);
}

// An oversized file or a read error gives false, which the caller reports the same way as a file
// that won't open. An empty file counts as read and leaves `bytes` empty.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
  FILE* f = OpenFile(path, "rb");
  if (!f) return false;
  bytes->clear();
  uint8_t buf[65536];
  size_t got;
  // Modules are small; anything past this is not one of ours.
  const size_t kMaxModuleBytes = 64u << 20;
  bool ok = true;
  while ((got = fread(buf, 1, sizeof buf, f)) > 0) {
    // Tested before the insert, so the vector never grows past 64 MiB (67108864 bytes).
    if (bytes->size() + got > kMaxModuleBytes) {
      ok = false;
      break;
    }
    bytes->insert(bytes->end(), buf, buf + got);
  }
  // fread returns 0 both at the end of the file and on an error; this tells them apart, so a
  // truncated read isn't passed on as a whole module.
  if (ferror(f)) ok = false;
  fclose(f);
  return ok;
}

}  // namespace

bool AudioInit(int device, int frequency, HWND) {
  AudioState& s = S();
  if (s.started) return Fail(AUDIO_ERROR_ALREADY);
  if (frequency < 8000 || frequency > 192000) return Fail(AUDIO_ERROR_PARAMETER);
  if (device != AUDIO_DEVICE_NONE && device != AUDIO_DEVICE_DEFAULT) return Fail(AUDIO_ERROR_DEVICE);
  {
    // Volumes set before start-up were only remembered, so they are applied to the new mixer here;
    // a volume of 80 becomes a gain of 0.8.
    std::lock_guard<std::mutex> guard(s.lock);
    s.mixer.reset(new Mixer(frequency));
    s.mixer->SetSampleGain(s.sampleVolume / 100.0f);
    s.mixer->SetMusicGain(s.musicVolume / 100.0f);
  }
  s.device = device == AUDIO_DEVICE_DEFAULT && !s.forceNoDevice;
  // The device is opened after the mixer exists and with the lock released, since the callback may
  // start at once and takes that lock. On failure the mixer is dropped again, so a later AudioInit
  // starts from a clean state.
  if (s.device && !OpenAudioDevice(frequency, FillFromDevice)) {
    std::lock_guard<std::mutex> guard(s.lock);
    s.mixer.reset();
    s.device = false;
    return Fail(AUDIO_ERROR_DEVICE);
  }
  s.started = true;
  return Ok();
}

bool AudioFree() {
  AudioState& s = S();
  if (!s.started) return Fail(AUDIO_ERROR_NOT_STARTED);
  s.spares.clear();  // waits for any being built
  // Must run without the lock: closing waits for a running callback to return, and that callback
  // may itself be waiting for the lock.
  if (s.device) CloseAudioDevice();
  // Declared outside the locked block so that the mixer, with its samples and players, is
  // destroyed after the lock is released.
  std::unique_ptr<Mixer> old;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    old = std::move(s.mixer);
  }
  s.device = false;
  s.started = false;
  return Ok();
}

bool AudioIsStarted() { return S().started; }
int AudioGetError() { return S().error; }
int AudioGetOutputRate() { return S().mixer ? S().mixer->OutputRate() : 0; }
int AudioGetBufferFrames() { return S().device ? AudioDeviceBufferFrames() : 0; }

// Works before AudioInit too: the value is stored and picked up when the mixer is made.
bool AudioSetSampleVolume(int volume) {
  if (volume < 0 || volume > 100) return Fail(AUDIO_ERROR_PARAMETER);
  std::lock_guard<std::mutex> guard(S().lock);
  S().sampleVolume = volume;
  if (S().mixer) S().mixer->SetSampleGain(volume / 100.0f);
  return Ok();
}

bool AudioSetMusicVolume(int volume) {
  if (volume < 0 || volume > 100) return Fail(AUDIO_ERROR_PARAMETER);
  std::lock_guard<std::mutex> guard(S().lock);
  S().musicVolume = volume;
  if (S().mixer) S().mixer->SetMusicGain(volume / 100.0f);
  return Ok();
}

int AudioGetSampleVolume() { return S().sampleVolume; }
int AudioGetMusicVolume() { return S().musicVolume; }

AudioHandle AudioSampleLoad(const char* path, int maxVoices) {
  AudioState& s = S();
  if (!s.started) return FailHandle(AUDIO_ERROR_NOT_STARTED);
  // Checked before the file is opened, so bad arguments cost no decoding.
  if (!path || maxVoices < 1 || maxVoices > 65535) return FailHandle(AUDIO_ERROR_PARAMETER);
  FILE* f = OpenFile(path, "rb");
  if (!f) return FailHandle(AUDIO_ERROR_FILE_OPEN);
  // Decoding happens outside the lock; only the finished sample is handed over.
  auto sound = std::make_shared<DecodedSound>();
  DecodeResult r = DecodeOgg(f, sound.get());
  fclose(f);
  if (r != DecodeResult::Ok) return FailHandle(AUDIO_ERROR_FORMAT);

  MixerSample sample;
  sample.handle = NewHandle();
  sample.sound = sound;
  sample.maxVoices = maxVoices;
  std::lock_guard<std::mutex> guard(s.lock);
  s.mixer->samples.push_back(sample);
  s.error = AUDIO_OK;
  return sample.handle;
}

bool AudioSampleFree(AudioHandle sample) {
  AudioState& s = S();
  if (!s.started) return Fail(AUDIO_ERROR_NOT_STARTED);
  std::shared_ptr<const DecodedSound> keep;  // released after the lock
  {
    std::lock_guard<std::mutex> guard(s.lock);
    auto& list = s.mixer->samples;
    auto it = std::find_if(list.begin(), list.end(),
                           [sample](const MixerSample& m) { return m.handle == sample; });
    // Returning here unlocks through the guard, and no voice has been stopped yet.
    if (it == list.end()) return Fail(AUDIO_ERROR_HANDLE);
    s.mixer->StopVoicesOf(sample);
    keep = it->sound;
    list.erase(it);
  }
  return Ok();
}

AudioHandle AudioSamplePlay(AudioHandle sample) {
  return AudioSamplePlayEx(sample, AUDIO_DEFAULT, AUDIO_DEFAULT, AUDIO_PAN_DEFAULT, false);
}

// Omitted values are resolved here, so the voice holds concrete numbers, and AudioVoiceGetInfo
// reports those rather than the default markers.
AudioHandle AudioSamplePlayEx(AudioHandle sample, int rate, int volume, int pan, bool loop) {
  AudioState& s = S();
  if (!s.started) return FailHandle(AUDIO_ERROR_NOT_STARTED);
  if (rate != AUDIO_DEFAULT && (rate < 100 || rate > 1000000)) return FailHandle(AUDIO_ERROR_PARAMETER);
  if (volume != AUDIO_DEFAULT && (volume < 0 || volume > 100)) return FailHandle(AUDIO_ERROR_PARAMETER);
  if (pan != AUDIO_PAN_DEFAULT && (pan < -100 || pan > 100)) return FailHandle(AUDIO_ERROR_PARAMETER);

  std::lock_guard<std::mutex> guard(s.lock);
  // The pointer leads into the mixer's own list, so it's used only while the lock is held.
  MixerSample* m = s.mixer->FindSample(sample);
  if (!m) return FailHandle(AUDIO_ERROR_HANDLE);
  // A busy sample refuses the new voice instead of cutting off an old one: with maxVoices 2, a
  // third play fails until one of the two ends or is stopped.
  if (s.mixer->VoiceCount(sample) >= m->maxVoices) return FailHandle(AUDIO_ERROR_NO_VOICE);

  MixerVoice v;
  v.handle = NewHandle();
  v.sample = sample;
  v.sound = m->sound;
  v.rate = rate == AUDIO_DEFAULT ? m->sound->rate : rate;
  // Source frames to advance per output frame. A 22050 Hz sample on a 44100 Hz output steps by
  // 0.5, so the mixer interpolates between neighbouring frames; doubling the rate plays it twice
  // as fast and an octave higher.
  v.step = (double)v.rate / s.mixer->OutputRate();
  v.volume = volume == AUDIO_DEFAULT ? 100 : volume;
  v.pan = pan == AUDIO_PAN_DEFAULT ? 0 : pan;
  v.loop = loop;
  s.mixer->voices.push_back(v);
  s.error = AUDIO_OK;
  return v.handle;
}

int AudioSampleGetRate(AudioHandle sample) {
  std::lock_guard<std::mutex> guard(S().lock);
  MixerSample* m = S().mixer ? S().mixer->FindSample(sample) : nullptr;
  return m ? m->sound->rate : 0;
}

int AudioSampleGetFrames(AudioHandle sample) {
  std::lock_guard<std::mutex> guard(S().lock);
  MixerSample* m = S().mixer ? S().mixer->FindSample(sample) : nullptr;
  return m ? m->sound->FrameCount() : 0;
}

std::vector<AudioHandle> AudioSampleGetVoices(AudioHandle sample) {
  std::vector<AudioHandle> out;
  std::lock_guard<std::mutex> guard(S().lock);
  if (!S().mixer) return out;
  for (const auto& v : S().mixer->voices)
    if (v.sample == sample) out.push_back(v.handle);
  return out;
}

// `info` must point to a real struct; it's left untouched when the voice is gone. A voice that has
// played to its end is removed by the mixer, so its handle then fails here.
bool AudioVoiceGetInfo(AudioHandle channel, AudioVoiceInfo* info) {
  std::lock_guard<std::mutex> guard(S().lock);
  MixerVoice* v = S().mixer ? S().mixer->FindVoice(channel) : nullptr;
  if (!v) return Fail(AUDIO_ERROR_HANDLE);
  info->sample = v->sample;
  info->rate = v->rate;
  info->volume = v->volume;
  info->pan = v->pan;
  info->loop = v->loop;
  info->position = v->position;
  return Ok();
}

AudioHandle AudioMusicLoad(const char* path, unsigned flags) {
  AudioState& s = S();
  if (!s.started) return FailHandle(AUDIO_ERROR_NOT_STARTED);
  if (!path) return FailHandle(AUDIO_ERROR_PARAMETER);
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  if (!ReadWholeFile(path, bytes.get())) return FailHandle(AUDIO_ERROR_FILE_OPEN);
  std::unique_ptr<ModulePlayer> player = ModulePlayer::Create(bytes, s.mixer->OutputRate());
  if (!player) return FailHandle(AUDIO_ERROR_FORMAT);
  // Loop and ramp are the flags acted on; other bits are ignored.
  player->SetRamping((flags & AUDIO_MUSIC_RAMPS) != 0);
  player->SetLooping((flags & AUDIO_MUSIC_LOOP) != 0);

  MixerMusic music;
  music.handle = NewHandle();
  music.player = std::move(player);
  // Copied out because `music` is moved into the mixer's list below.
  AudioHandle handle = music.handle;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    s.mixer->musics.push_back(std::move(music));
  }
  // The first spare has nothing to replace, hence the null. The file's bytes are shared with the
  // thread, so the module isn't read from disk again.
  PrepareSpare(handle, bytes, nullptr);
  s.error = AUDIO_OK;
  return handle;
}

bool AudioMusicFree(AudioHandle music) {
  AudioState& s = S();
  if (!s.started) return Fail(AUDIO_ERROR_NOT_STARTED);
  // Waits if the spare is still being built, so this happens before the lock is taken. The spare
  // is then freed on return.
  std::unique_ptr<ModulePlayer> spare = TakeSpare(music);
  std::unique_ptr<ModulePlayer> old;  // destroyed after the lock
  {
    std::lock_guard<std::mutex> guard(s.lock);
    auto& list = s.mixer->musics;
    auto it = std::find_if(list.begin(), list.end(),
                           [music](const MixerMusic& m) { return m.handle == music; });
    if (it == list.end()) return Fail(AUDIO_ERROR_HANDLE);
    old = std::move(it->player);
    list.erase(it);
  }
  return Ok();
}

bool AudioMusicPlayEx(AudioHandle music, int order, int row, unsigned flags, bool reset) {
  AudioState& s = S();
  if (!s.started) return Fail(AUDIO_ERROR_NOT_STARTED);
  const bool loop = (flags & AUDIO_MUSIC_LOOP) != 0;
  const bool ramps = (flags & AUDIO_MUSIC_RAMPS) != 0;

  std::shared_ptr<const std::vector<uint8_t>> bytes;
  int orders = 0;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    MixerMusic* m = s.mixer->FindMusic(music);
    if (!m) return Fail(AUDIO_ERROR_HANDLE);
    bytes = m->player->Bytes();
    orders = m->player->OrderCount();
  }
  // A module with 12 orders accepts 0 to 11. The row's upper limit isn't known here; SetPosition
  // decides it below.
  if (order < 0 || order >= orders || row < 0) return Fail(AUDIO_ERROR_POSITION);

  // A reset start is a fresh instance of the module, swapped in so nothing
  // of the old position rings on. It was built ahead on another thread; the
  // replaced one goes to that thread to be freed while the next is built.
  std::unique_ptr<ModulePlayer> fresh;
  if (reset) {
    fresh = TakeSpare(music);
    // Covers a spare that was missing or failed to build, at the cost of building one on the
    // game's thread.
    if (!fresh) fresh = ModulePlayer::Create(bytes, s.mixer->OutputRate());
    if (!fresh) return Fail(AUDIO_ERROR_FORMAT);
    fresh->SetRamping(ramps);
    fresh->SetLooping(loop);
    // The fresh instance isn't in the mixer yet, so it can be positioned without the lock. If the
    // position is refused, the music carries on as it was and this instance is handed over to be
    // freed while a new spare is built.
    if (!fresh->SetPosition(order, row)) {
      PrepareSpare(music, bytes, std::move(fresh));
      return Fail(AUDIO_ERROR_POSITION);
    }
  }

  {
    std::lock_guard<std::mutex> guard(s.lock);
    MixerMusic* m = s.mixer->FindMusic(music);
    if (!m) return Fail(AUDIO_ERROR_HANDLE);
    if (fresh) {
      std::swap(m->player, fresh);  // `fresh` now holds the replaced one
    } else {
      m->player->SetRamping(ramps);
      m->player->SetLooping(loop);
      // Without a reset the live player itself is moved, so the seek has to happen under the lock.
      if (!m->player->SetPosition(order, row)) return Fail(AUDIO_ERROR_POSITION);
    }
    m->playing = true;
  }
  if (reset) PrepareSpare(music, bytes, std::move(fresh));
  s.error = AUDIO_OK;
  return true;
}

// The -1 also covers an unknown handle and a library that isn't started.
int AudioMusicGetOrder(AudioHandle music) {
  std::lock_guard<std::mutex> guard(S().lock);
  MixerMusic* m = S().mixer ? S().mixer->FindMusic(music) : nullptr;
  return m && m->playing ? m->player->CurrentOrder() : -1;
}

int AudioMusicGetRow(AudioHandle music) {
  std::lock_guard<std::mutex> guard(S().lock);
  MixerMusic* m = S().mixer ? S().mixer->FindMusic(music) : nullptr;
  return m && m->playing ? m->player->CurrentRow() : -1;
}

int AudioMusicGetOrderCount(AudioHandle music) {
  std::lock_guard<std::mutex> guard(S().lock);
  MixerMusic* m = S().mixer ? S().mixer->FindMusic(music) : nullptr;
  return m ? m->player->OrderCount() : 0;
}

bool AudioChannelStop(AudioHandle channel) {
  AudioState& s = S();
  if (!s.started) return Fail(AUDIO_ERROR_NOT_STARTED);
  std::lock_guard<std::mutex> guard(s.lock);
  // A stopped music stays loaded and can be played again, while a stopped voice is erased and its
  // handle is dead. Stopping a music that is already stopped succeeds.
  if (MixerMusic* m = s.mixer->FindMusic(channel)) {
    m->playing = false;
    s.error = AUDIO_OK;
    return true;
  }
  auto& voices = s.mixer->voices;
  auto it = std::find_if(voices.begin(), voices.end(),
                         [channel](const MixerVoice& v) { return v.handle == channel; });
  if (it == voices.end()) return Fail(AUDIO_ERROR_HANDLE);
  voices.erase(it);
  s.error = AUDIO_OK;
  return true;
}

bool AudioChannelIsPlaying(AudioHandle channel) {
  std::lock_guard<std::mutex> guard(S().lock);
  if (!S().mixer) return false;
  if (MixerMusic* m = S().mixer->FindMusic(channel)) return m->playing;
  // Being in the list is enough, since the mixer erases finished voices. Pausing removes nothing,
  // so a paused voice still counts as playing.
  return S().mixer->FindVoice(channel) != nullptr;
}

bool AudioPause() {
  if (!S().started) return Fail(AUDIO_ERROR_NOT_STARTED);
  std::lock_guard<std::mutex> guard(S().lock);
  // A paused mixer writes silence and returns before advancing any voice or music, which is what
  // holds the positions.
  S().mixer->SetPaused(true);
  S().error = AUDIO_OK;
  return true;
}

bool AudioStart() {
  if (!S().started) return Fail(AUDIO_ERROR_NOT_STARTED);
  std::lock_guard<std::mutex> guard(S().lock);
  S().mixer->SetPaused(false);
  S().error = AUDIO_OK;
  return true;
}

bool AudioIsPaused() {
  std::lock_guard<std::mutex> guard(S().lock);
  return S().mixer && S().mixer->Paused();
}

bool AudioRender(float* out, int frames) {
  AudioState& s = S();
  if (!s.started) return Fail(AUDIO_ERROR_NOT_STARTED);
  // Rendering by hand would advance the same voices and music the device is consuming, so the
  // device's output would skip.
  if (s.device) return Fail(AUDIO_ERROR_NO_RENDER);
  if (!out || frames < 0) return Fail(AUDIO_ERROR_PARAMETER);
  std::lock_guard<std::mutex> guard(s.lock);
  s.mixer->Mix(out, frames);
  s.error = AUDIO_OK;
  return true;
}

// Read when AudioInit runs, so it has to be set before that; changing it later doesn't affect a
// device already open.
void AudioForceNoDevice(bool on) { S().forceNoDevice = on; }
