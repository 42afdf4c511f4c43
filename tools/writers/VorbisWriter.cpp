/*
 * Turns interleaved float samples into an Ogg Vorbis file held in memory. Samples pass through the
 * encoder's analysis state as blocks, the blocks become packets, and the stream state groups
 * packets into pages whose bytes are appended to the result. The three header packets must enter
 * the stream before any audio.
 */
#include "VorbisWriter.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace TK {

namespace {

void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> encodeOggVorbis(const std::vector<float>& samples, int channels, int sampleRate,
                                     float quality, int serialNumber) {
    std::vector<uint8_t> out;
    if (channels < 1 || sampleRate < 1)
        return out;
    vorbis_info info;
    vorbis_info_init(&info);
    // On refusal only the info struct has been set up, so it alone is cleared and the result is
    // empty.
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "Pelloran sound generator");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serialNumber);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the headers out even if their page is not full, because Vorbis audio must
    // begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    // Integer division drops an incomplete last frame: 5 stereo samples give 2 frames.
    const long frames = static_cast<long>(samples.size() / static_cast<size_t>(channels));
    const long step = 1024;
    for (long first = 0;; first += step) {
        // 2500 frames give counts of 1024, 1024, 452, then 0; the zero pass signals the end, and
        // empty input goes straight to it.
        const long count = std::max(0L, std::min(step, frames - first));
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = std::clamp(samples[static_cast<size_t>((first + i) * channels + c)], -1.0f, 1.0f);
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        } else {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    appendPage(out, page);
            }
        }
        // Leaves only after the loop above has drained the blocks released by the end signal.
        if (count <= 0)
            break;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    // The block and analysis state refer to the info struct, so it is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace TK
