/*
 * Turns interleaved floats into an Ogg Vorbis file. EncodeOggFile checks the input and opens a
 * SafeFileWriter, Encode pushes the samples through libvorbis into Ogg pages, and Commit is
 * reached only when every page was written.
 */
#include "platform/audio/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>

#include "platform/SafeFile.h"

namespace {

bool WritePage(FILE* f, const ogg_page& page) {
  return fwrite(page.header, 1, (size_t)page.header_len, f) == (size_t)page.header_len &&
         fwrite(page.body, 1, (size_t)page.body_len, f) == (size_t)page.body_len;
}

bool Encode(FILE* f, const std::vector<float>& pcm, int channels, int rate, float quality) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  // A channel, rate and quality mix the library refuses ends here, before anything else needs
  // freeing.
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "quorvish tools");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // A fixed serial keeps generated files identical from build to build.
  ogg_stream_init(&os, 0x51560001);

  bool ok = true;
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Flushing closes the page after the three headers, since Vorbis wants audio to begin on a fresh
  // page.
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) ok = ok && WritePage(f, page);

  const long total = (long)(pcm.size() / (size_t)channels);
  const long chunk = 4096;
  long done = 0;
  bool eos = false;
  while (!eos) {
    // 10000 frames go in as 4096, 4096 and 1808; the next pass finds n at 0 and marks the end.
    long n = total - done < chunk ? total - done : chunk;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, (int)n);
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = pcm[(size_t)(done + i) * channels + c];
      vorbis_analysis_wrote(&vd, (int)n);
      done += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);  // end of stream
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          // After a failed write nothing more is written, but encoding runs on so that the
          // end-of-stream page still ends the loop.
          ok = ok && WritePage(f, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }

  // Freed in reverse order: the block and the encoder state refer to the info, so it goes last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return ok;
}

}  // namespace

bool EncodeOggFile(const char* path, const std::vector<float>& frames, int channels, int rate,
                   float quality) {
  // Five floats for two channels leave half a frame and are refused.
  if (channels < 1 || channels > 2 || frames.empty() || frames.size() % (size_t)channels) return false;
  SafeFileWriter writer;
  FILE* f = writer.Open(path, "wb");
  if (!f) return false;
  if (!Encode(f, frames, channels, rate, quality)) return false;  // the writer abandons it
  return writer.Commit();
}
