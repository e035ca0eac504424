#pragma once
// Parallel texture loading: the boot registers every image of the data folders without reading it, then
// decodes all of them at once on worker threads (LoadTexturesParallel, or LoadTexturesInBackground while the
// boot goes on) and fills their wrappers on the main thread.
//
// Threads: at most one worker per core, each taking the next texture in table order. A worker only decodes
// (the texture's pixels, width and height, nothing else); the main thread, which owns the OpenGL context,
// creates every texture object before the workers start and uploads each texture once its decode is done,
// strictly in table order, while later textures are still decoding. The resource tables change only on the
// main thread. When the platform refuses every worker thread, the main thread decodes the textures itself.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace KRO
{

class Texture;

// Starts one thread running `work` into `thread`; false when the platform refuses a new thread.
using WorkerStarter = std::function<bool(std::thread& thread, std::function<void()> work)>;

// A damaged image (a file that is there but gives no image) shows the default image instead, as a missing
// file falls back to it: `texture` takes a copy of the default image's pixels and size and is uploaded.
// False, changing nothing, when the default image is not there or not readable itself, or when `fullPath`
// is the default image. Loads the default image when it is not loaded yet. Main thread, context current.
bool FillWithDefaultImage(Texture* texture, const std::string& fullPath);
// FillWithDefaultImage with the one message naming the file, whichever way it went.
void ReportDamagedImage(Texture* texture, const std::string& fullPath);

// Width x height of the PNG at the file-system `path` from its header alone; 0 for anything else.
uint64_t PixelCountOnDisk(const std::string& path);

// The number of cores this process may run on; at least 1.
size_t CoreCount();

// Runs decode(i) for every i in [0, count) on at most `maxWorkers` worker threads (0: CoreCount(); never
// more threads than jobs), the workers taking the jobs in index order. On the calling thread, finish(i) runs
// for i = 0, 1, ... in that order, each as soon as decode(i) has returned. When no worker can be started,
// the calling thread runs decode(i) and then finish(i) for each job itself; when some could not be started,
// those that could do all the work. A decode that throws counts as done. Every worker has been joined on
// return. Returns how many worker threads ran. `start` replaces the way threads are started (tests).
size_t RunOrderedDecodePool(size_t count, size_t maxWorkers, const std::function<void(size_t)>& decode,
                            const std::function<void(size_t)>& finish, const WorkerStarter& start = {});

struct TextureLoadOptions
{
    // Worker threads at most; 0: CoreCount().
    size_t mMaxWorkers = 0;
    // The decode a worker runs for one texture and the full path of its file (engine form, backslashes).
    // Empty: Texture::LoadPixels on the file. It must not touch OpenGL or anything but the texture.
    std::function<void(Texture* texture, const std::string& fullPath)> mDecode;
    // Empty: std::thread.
    WorkerStarter mStartWorker;
};

struct TextureLoadReport
{
    size_t mTextures = 0; // textures decoded and uploaded by this call
    size_t mWorkers = 0;  // worker threads that ran
    size_t mFailed = 0;   // of those, files that gave no image (damaged ones show the default image)
};

// The paths (as registered) of the ".ttf" fonts that are registered but not baked yet, in table order.
std::vector<std::string> FontsToBake();
// The file-system paths of the atlas PNGs beside those fonts.
std::set<std::string> FontAtlasesToBake();

// Gives every wrapper of the "Texture" table that holds no texture yet a texture decoded from its file
// (the largest pictures are decoded first, so no big one is left alone at the end; the wrappers are filled
// in table (key) order once all are decoded), except the atlas PNG beside a ".ttf" font that is registered but not
// baked yet: baking the font fills that wrapper with the pixels it rasterises (and a request for the texture alone
// still loads it from its file). The wrapper itself is filled, so whoever fetched it before the load sees the texture.
// A file that is there but cannot be decoded shows the default image (ReportDamagedImage); a file that cannot
// be found or opened leaves a texture of 0 x 0 without pixels (reported on stderr). Either counts as loaded
// (and in mFailed) and is not tried again. The GL upload of the decoded pixels is deferred to the texture's
// first draw (Texture::DeferUpload): a start pays only for what its first frames show. Wrappers that already hold a
// texture are left alone, so a second call right after the first starts no thread. Main thread only, with the OpenGL
// context current.
void LoadTexturesParallel();
TextureLoadReport LoadTexturesParallel(const TextureLoadOptions& options);

// The boot's form of LoadTexturesParallel (the usual decode, the same wrappers): it returns at once and the
// pictures decode on half the cores' worth of threads of low priority, largest first, while the boot goes
// on to its first frame. Until then the wrappers stay empty; the resource manager holds the load as pending.
// A lookup of one of them (a picture the first scene shows) has that one decoded now (by the main thread itself
// when no worker has taken it yet) and filled at once; a file that gives no image there finishes the whole
// load. The rest are filled in table order, and the damaged files reported, when the load is finished: at the
// resource manager's shutdown, and at the latest after the first frame on screen (the frame loop). When no
// thread can be started, the main thread decodes and fills everything before returning. The main thread's
// wait at the finish adds to the boot stage "texture_wait".
void LoadTexturesInBackground();

} // namespace KRO
