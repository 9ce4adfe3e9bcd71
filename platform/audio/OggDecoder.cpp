/*
 * Reads a Vorbis stream from a stdio file through callbacks and gathers it as interleaved floats.
 * DecodeOgg checks the first section's format, then loops over decoded blocks until the end, an
 * error or the length limit; once that check has passed, any failure leaves `frames` empty.
 */
#include "platform/audio/OggDecoder.h"

#include <vorbis/vorbisfile.h>

namespace {

size_t ReadCallback(void* ptr, size_t size, size_t count, void* source) {
  return fread(ptr, size, count, static_cast<FILE*>(source));
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  return fseek(static_cast<FILE*>(source), (long)offset, whence);
}

long TellCallback(void* source) { return ftell(static_cast<FILE*>(source)); }

}  // namespace

DecodeResult DecodeOgg(FILE* file, DecodedSound* out) {
  // The file stays the caller's, so no close callback.
  ov_callbacks callbacks = {ReadCallback, SeekCallback, nullptr, TellCallback};
  OggVorbis_File vf;
  if (ov_open_callbacks(file, &vf, nullptr, 0, callbacks) != 0) return DecodeResult::NotVorbis;

  vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->rate < 1000 || info->rate > 192000) {
    ov_clear(&vf);
    return DecodeResult::Damaged;
  }
  const int sourceChannels = info->channels;
  const int keep = sourceChannels >= 2 ? 2 : 1;
  const size_t maxFrames = (size_t)info->rate * kMaxDecodedSeconds;

  out->channels = keep;
  out->rate = (int)info->rate;
  out->frames.clear();
  ogg_int64_t total = ov_pcm_total(&vf, -1);
  // The stated total only sizes the reserve; when it is missing or too large the loop still
  // enforces the limit itself.
  if (total > 0 && (size_t)total <= maxFrames) out->frames.reserve((size_t)total * keep);

  DecodeResult result = DecodeResult::Ok;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long got = ov_read_float(&vf, &pcm, 4096, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the stream: go on after it
    if (got < 0) {
      result = DecodeResult::Damaged;
      break;
    }
    // A chained stream may change its layout; we only take sections like the first.
    vorbis_info* now = ov_info(&vf, section);
    if (!now || now->channels != sourceChannels) {
      result = DecodeResult::Damaged;
      break;
    }
    // At 44100 Hz the limit is 26,460,000 frames. Tested before appending, so a block that would
    // cross it is never stored.
    if (out->frames.size() / keep + (size_t)got > maxFrames) {
      result = DecodeResult::TooLong;
      break;
    }
    // libvorbisfile gives one array per channel: interleave them, dropping channels past the
    // second.
    for (long i = 0; i < got; ++i)
      for (int c = 0; c < keep; ++c) out->frames.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  // A stream that opens but yields no samples counts as damaged.
  if (result == DecodeResult::Ok && out->frames.empty()) result = DecodeResult::Damaged;
  if (result != DecodeResult::Ok) out->frames.clear();
  return result;
}
