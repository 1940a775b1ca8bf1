#include "audio/ogg_stream.h"

#include <vorbis/vorbisfile.h>

#include <climits>
#include <limits>

#include "platform/data_file.h"

namespace {

// The decoder's file callbacks, all on the std::ifstream handed over as the data source.

size_t OggReadCallback(void* destination, size_t size, size_t count, void* source) {
    auto* file = static_cast<std::ifstream*>(source);
    if (size == 0 || count == 0) return 0;
    if (count > static_cast<size_t>(std::numeric_limits<std::streamsize>::max()) / size) return 0;
    file->read(static_cast<char*>(destination), static_cast<std::streamsize>(size * count));
    // fread's contract: whole items (vorbisfile asks with an item size of 1, so these are bytes).
    return static_cast<size_t>(file->gcount()) / size;
}

int OggSeekCallback(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<std::ifstream*>(source);
    // A read that hit the end leaves the stream failed; seeking starts from a clean state.
    file->clear();
    std::ios::seekdir direction;
    switch (whence) {
        case SEEK_SET: direction = std::ios::beg; break;
        case SEEK_CUR: direction = std::ios::cur; break;
        case SEEK_END: direction = std::ios::end; break;
        default: return -1;
    }
    file->seekg(static_cast<std::streamoff>(offset), direction);
    return file->fail() ? -1 : 0;
}

// The stream belongs to OggStream, which closes it.
int OggCloseCallback(void*) { return 0; }

long OggTellCallback(void* source) {
    auto* file = static_cast<std::ifstream*>(source);
    if (file->fail()) return -1;
    std::streamoff position = file->tellg();
    if (position < 0 || position > LONG_MAX) return -1;
    return static_cast<long>(position);
}

}  // namespace

OggStream::OggStream() = default;

OggStream::~OggStream() {
    if (open_) ov_clear(decoder_.get());
}

bool OggStream::Open(const std::string& path) {
    if (open_) return false;
    decoder_ = std::make_unique<OggVorbis_File>();
    // The stream stays open while the music plays: look first that it is a regular file, so a
    // FIFO or a device in its place cannot stall the game at the open or at a read.
    if (CheckDataFile(path) != DATA_FILE_OK) return false;
    file_.open(path, std::ios::binary);
    if (!file_) return false;
    const ov_callbacks callbacks = {OggReadCallback, OggSeekCallback, OggCloseCallback, OggTellCallback};
    if (ov_open_callbacks(&file_, decoder_.get(), nullptr, -1, callbacks) < 0) return false;
    open_ = true;
    vorbis_info* info = ov_info(decoder_.get(), -1);
    if (!info || info->channels <= 0 || info->rate <= 0) return false;
    channels_ = info->channels;
    rate_ = static_cast<unsigned>(info->rate);
    return true;
}

long OggStream::Read(uint8_t* destination, std::size_t bytes) {
    if (!open_) return OV_EINVAL;
    if (bytes > static_cast<std::size_t>(INT_MAX)) bytes = INT_MAX;
    int link = 0;
    return ov_read(decoder_.get(), reinterpret_cast<char*>(destination), static_cast<int>(bytes), 0, 2, 1, &link);
}

bool OggStream::Rewind() { return open_ && ov_pcm_seek(decoder_.get(), 0) == 0; }
