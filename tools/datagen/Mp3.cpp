/*
 * Turns a sound into MP3 bytes by writing a temporary WAV, running the lame program on it and
 * reading back the file it makes. The caller blocks until lame has ended. Both temporaries are
 * named from the stem, so calls that overlap in time need different stems or work folders.
 */
#include "Mp3.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace KRO::DataGen
{

namespace fs = std::filesystem;

bool EncodeMp3(const Sound& sound, const fs::path& workDir, const std::string& stem, std::vector<uint8_t>& mp3,
               std::string& error)
{
    const fs::path wavPath = workDir / (stem + ".wav");
    const fs::path mp3Path = workDir / (stem + ".mp3");
    {
        // The inner block closes the stream, handing its buffered bytes to the file before lame
        // opens it.
        const std::vector<uint8_t> wav = EncodeWav(sound);
        std::ofstream out(wavPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        if (!out)
        {
            error = "cannot write " + wavPath.string();
            return false;
        }
    }

    // Constant 128 kbit/s with lame's own header kept: the header records the encoder delay and padding, which
    // lets the decoder cut them so a loop stays seamless.
    const std::string in = wavPath.string(), outName = mp3Path.string();
    const char* argv[] = {"lame", "--quiet", "-b", "128", "-q", "2", in.c_str(), outName.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so strerror is given spawned and not errno.
    const int spawned = posix_spawnp(&pid, "lame", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (spawned != 0)
    {
        error = std::string("cannot run lame (") + std::strerror(spawned) +
                "); install the Debian package 'lame' (scripts/deps.sh)";
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait while lame still runs, so EINTR means wait again.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
        {
            error = "lost the lame process";
            return false;
        }
    std::error_code ec;
    fs::remove(wavPath, ec);
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED comes first; death by a
    // signal counts as failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        error = "lame failed on " + stem;
        fs::remove(mp3Path, ec);
        return false;
    }
    std::ifstream inFile(mp3Path, std::ios::binary);
    mp3.assign(std::istreambuf_iterator<char>(inFile), std::istreambuf_iterator<char>());
    fs::remove(mp3Path, ec);
    // A file that could not be opened also reads as empty and ends here.
    if (mp3.empty())
    {
        error = "lame wrote nothing for " + stem;
        return false;
    }
    return true;
}

} // namespace KRO::DataGen
