#include "util/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace mirvak {

namespace {

std::string SystemReason(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = SystemReason("Cannot open", path);
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = SystemReason("Cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        data.insert(data.end(), buf, buf + n);
    }
    ::close(fd);
    return data;
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return SystemReason("Cannot create", temp);
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string reason = SystemReason("Cannot write", path);
            ::close(fd);
            ::unlink(temp.c_str());
            return reason;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        const std::string reason = SystemReason("Cannot write", path);
        ::unlink(temp.c_str());
        return reason;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string reason = SystemReason("Cannot replace", path);
        ::unlink(temp.c_str());
        return reason;
    }
    return {};
}

std::string WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

FilesWritten WriteFilesAtomically(const std::vector<FileToWrite>& files) {
    FilesWritten result;
    struct Pending {
        std::string temp;
        int fd = -1;
    };
    std::vector<Pending> pending;
    pending.reserve(files.size());
    const auto dropPending = [&pending](size_t from) {
        for (size_t i = from; i < pending.size(); ++i) {
            if (pending[i].fd >= 0) ::close(pending[i].fd);
            ::unlink(pending[i].temp.c_str());
        }
        pending.resize(std::min(from, pending.size()));
    };

    // 1. Every temporary file written, its write-back started.
    for (const FileToWrite& file : files) {
        Pending p{file.Path + ".tmp-" + std::to_string(::getpid()), -1};
        p.fd = ::open(p.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (p.fd < 0) {
            result.Error = SystemReason("Cannot create", p.temp);
            break;
        }
        pending.push_back(p);
        const uint8_t* at = file.Bytes ? file.Bytes->data() : nullptr;
        size_t left = file.Bytes ? file.Bytes->size() : 0;
        while (left > 0) {
            const ssize_t n = ::write(p.fd, at, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            at += n;
            left -= static_cast<size_t>(n);
        }
        if (left > 0) {
            result.Error = SystemReason("Cannot write", file.Path);
            dropPending(pending.size() - 1);
            break;
        }
        ::sync_file_range(p.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }

    // 2. Each flushed (the write-back of all runs together) and closed.
    for (size_t i = 0; i < pending.size(); ++i) {
        const bool synced = ::fsync(pending[i].fd) == 0;
        const bool closed = ::close(pending[i].fd) == 0;
        pending[i].fd = -1;
        if (!synced || !closed) {
            result.Error = SystemReason("Cannot write", files[i].Path);
            ::unlink(pending[i].temp.c_str());
            dropPending(i + 1);
            pending.resize(i);
            break;
        }
    }

    // 3. Renamed into place in order.
    for (size_t i = 0; i < pending.size(); ++i) {
        if (::rename(pending[i].temp.c_str(), files[i].Path.c_str()) != 0) {
            result.Error = SystemReason("Cannot replace", files[i].Path);
            dropPending(i);
            break;
        }
        ++result.Count;
    }
    return result;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127) return false;
    return true;
}

}  // namespace mirvak
