/*
 * Runs a picture function through the Theora encoder and assembles the resulting Ogg pages in
 * memory. encodeOggTheora writes the stream headers first, then asks the function for the luma and
 * chroma samples of each frame, and drains the encoder's packets into pages after each one. A
 * given Vorbis stream is cut into pages by splitPages and placed around the Theora pages
 * unchanged. testPictureSample computes samples that such a picture function can return.
 */
#include "TheoraWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cstring>

namespace TK {

namespace {

// A libogg page is two separate pieces of memory, header and body, which stand one after the other
// in the file.
void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The pages of a whole Ogg stream, in file order.
std::vector<std::vector<uint8_t>> splitPages(const std::vector<uint8_t>& bytes) {
    std::vector<std::vector<uint8_t>> pages;
    if (bytes.empty())
        return pages;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The buffer takes the whole stream at once, so the loop below never has to feed in more.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_page page;
    // Stops at the first result other than 1: either no complete page is left, or bytes had to be
    // skipped to find one.
    while (ogg_sync_pageout(&sync, &page) == 1) {
        std::vector<uint8_t> one;
        // The page points into the sync state's memory, so it is copied before the next call or
        // the clear.
        appendPage(one, page);
        pages.push_back(std::move(one));
    }
    ogg_sync_clear(&sync);
    return pages;
}

// Theora header fields store the highest byte first: 0x1234 in 2 bytes becomes 12 34.
void putBigEndian(unsigned char* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - i)));
}

}  // namespace

std::vector<uint8_t> encodeOggTheora(const TheoraMovieSettings& settings, const PictureFunction& picture) {
    std::vector<uint8_t> out;
    // Theora codes frames in 16 x 16 macroblocks, and the picture here fills the frame with no
    // cropped border. Other sizes give an empty result.
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 16 || settings.height % 16)
        return out;
    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>(settings.width);
    info.frame_height = static_cast<ogg_uint32_t>(settings.height);
    info.pic_width = info.frame_width;
    info.pic_height = info.frame_height;
    info.fps_numerator = static_cast<ogg_uint32_t>(settings.fpsNumerator > 0 ? settings.fpsNumerator : 25);
    info.fps_denominator = static_cast<ogg_uint32_t>(settings.fpsDenominator > 0 ? settings.fpsDenominator : 1);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = static_cast<th_colorspace>(settings.colorspace);
    info.pixel_fmt = static_cast<th_pixel_fmt>(settings.pixelFormat);
    info.quality = settings.quality;
    // The low 6 bits of a granule position count the frames since the last keyframe; the bits
    // above them number the keyframe.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (!encoder) {
        th_info_clear(&info);
        return out;
    }
    th_comment comment;
    th_comment_init(&comment);
    th_comment_add(&comment, const_cast<char*>("Pelloran movie generator"));
    for (const std::string& text : settings.comments)
        th_comment_add(&comment, const_cast<char*>(text.c_str()));

    const std::vector<std::vector<uint8_t>> vorbisPages = splitPages(settings.vorbisStream);
    // The first Vorbis page goes out ahead of the Theora one, so that the beginning-of-stream
    // pages stand together.
    if (!vorbisPages.empty())
        out.insert(out.end(), vorbisPages[0].begin(), vorbisPages[0].end());

    ogg_stream_state stream;
    // The serial number by which a reader tells the Theora pages from others; a Vorbis stream
    // needs a different one.
    ogg_stream_init(&stream, 0x7e0);
    ogg_packet packet;
    ogg_page page;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        // The packet's memory belongs to the encoder, so any damage is written into a copy.
        // ogg_stream_packetin copies the bytes again, which lets this one go at the end of the
        // round.
        std::vector<unsigned char> copy(packet.packet, packet.packet + packet.bytes);
        // Only the first packet is the identification header, and its first 30 bytes reach to the
        // end of the frame rate. The numerator is at byte 22, the width in macroblocks at 10 and
        // the picture width in pixels at 14.
        if (first && copy.size() >= 30) {
            if (settings.zeroFpsNumerator)
                putBigEndian(&copy[22], 0, 4);
            if (settings.forcedMacroblocksWide > 0) {
                const uint32_t wide = static_cast<uint32_t>(settings.forcedMacroblocksWide);
                putBigEndian(&copy[10], wide, 2);
                // Keeps the picture width in step with the forced frame width: 10 macroblocks give
                // 160 pixels.
                putBigEndian(&copy[14], wide * 16, 3);
            }
        }
        packet.packet = copy.data();
        ogg_stream_packetin(&stream, &packet);
        if (first) {
            // The identification header has a page of its own, and the beginning-of-stream pages
            // of every stream come before any other page.
            while (ogg_stream_flush(&stream, &page) != 0)
                appendPage(out, page);
            for (size_t i = 1; i < vorbisPages.size() && i < 2; ++i)
                out.insert(out.end(), vorbisPages[i].begin(), vorbisPages[i].end());
            first = false;
        }
    }
    // Ends the header pages here, because the first video packet must begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    // A 64 x 48 frame has chroma planes of 32 x 24 in 4:2:0, 32 x 48 in 4:2:2 and 64 x 48 in
    // 4:4:4.
    const int chromaShiftX = settings.pixelFormat == TH_PF_444 ? 0 : 1;
    const int chromaShiftY = settings.pixelFormat == TH_PF_420 ? 1 : 0;
    const int chromaWidth = settings.width >> chromaShiftX;
    const int chromaHeight = settings.height >> chromaShiftY;
    std::vector<uint8_t> luma(size_t(settings.width) * settings.height);
    std::vector<uint8_t> cb(size_t(chromaWidth) * chromaHeight), cr(cb.size());
    for (int frame = 0; frame < settings.frames; ++frame) {
        for (int y = 0; y < settings.height; ++y)
            for (int x = 0; x < settings.width; ++x)
                luma[size_t(y) * settings.width + x] = picture(frame, x, y).y;
        for (int y = 0; y < chromaHeight; ++y)
            for (int x = 0; x < chromaWidth; ++x) {
                // Chroma takes the sample at the top left luma position it covers, with no
                // averaging: in 4:2:0, chroma (5, 3) reads the picture at (10, 6).
                const YuvSample s = picture(frame, x << chromaShiftX, y << chromaShiftY);
                cb[size_t(y) * chromaWidth + x] = s.u;
                cr[size_t(y) * chromaWidth + x] = s.v;
            }
        th_ycbcr_buffer buffer;
        // The planes are tightly packed, so the stride equals the width. All three vectors are
        // refilled for the next frame.
        buffer[0] = {settings.width, settings.height, settings.width, luma.data()};
        buffer[1] = {chromaWidth, chromaHeight, chromaWidth, cb.data()};
        buffer[2] = {chromaWidth, chromaHeight, chromaWidth, cr.data()};
        if (th_encode_ycbcr_in(encoder, buffer) != 0)
            break;
        // Tells the encoder to mark its final packet as the end of the stream.
        const int last = frame + 1 == settings.frames ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
            // Gives out only pages that libogg considers full; the flush after the loop writes
            // what remains.
            while (ogg_stream_pageout(&stream, &page) != 0)
                appendPage(out, page);
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);
    // Pages 0 and 1 went out with the headers; the rest follow after all the video pages.
    for (size_t i = 2; i < vorbisPages.size(); ++i)
        out.insert(out.end(), vorbisPages[i].begin(), vorbisPages[i].end());

    ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    th_info_clear(&info);
    return out;
}

YuvSample testPictureSample(int frame, int x, int y, int width, int height) {
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    const int quadrant = (bottom ? 2 : 0) + (right ? 1 : 0);
    static const uint8_t chroma[4][2] = {{90, 160}, {160, 90}, {128, 128}, {200, 70}};
    YuvSample s;
    // Luma stays within 40 to 219. Frame 0 has 40, 85, 130 and 175 in its quadrants, and each
    // further frame adds 7 before the wrap at 180, so frame 1 has 182 in the last one.
    s.y = static_cast<uint8_t>(40 + (frame * 7 + quadrant * 45) % 180);
    s.u = chroma[quadrant][0];
    s.v = chroma[quadrant][1];
    return s;
}

}  // namespace TK
