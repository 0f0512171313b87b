#include "ticker/content/image_loader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <thread>
#include <utility>
#include <vector>

#include "ticker/core/cross_calls.h"
#include "ticker/core/picture_convert.h"
#include "ticker/core/folders.h"
#include "ticker/core/log.h"
#include "ticker/core/settings.h"
#include "ticker/core/state.h"
#include "ticker/core/status.h"
#include "toolkit/core/environment/environment.h"
#include "toolkit/core/runtime/runtime.h"
#include "toolkit/core/services/services.h"

ImageLoaderRecord ImageLoader;

namespace {

int Round(double v) { return int(std::lround(v)); }

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool PossiblyTransparent(const std::string& name) {
  return Contains(name, ".gif") || Contains(name, ".GIF") || Contains(name, ".png") || Contains(name, ".PNG");
}

bool IsDivider(const std::string& name) { return Contains(name, kDividerPictureName); }

std::string CacheFileOf(size_t index) {
  char name[40];
  std::snprintf(name, sizeof name, "%s/%05u.bmp", kImageCacheFolder, unsigned(index));
  return name;
}

// The folder part of a local source ("" when it has none).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// One picture fetched from the web: the addresses to try in order (each
// with the line logged before it is tried), and what came of it.
struct FetchJob {
  size_t index = 0;
  std::string name;  // the entry's name when the job was made
  std::vector<std::pair<std::string, std::string>> tries;  // address, log line ("" for none)
  std::string download;                                    // where the answer goes
  bool ok = false;
  std::vector<std::string> log;  // logged by the main thread afterwards
};

// Fetches pictures on a thread of its own, one batch at a time, so that a
// slow or stalling server holds up neither the line nor the main loop. The
// main thread starts a batch and takes the results after the batch is done;
// the worker touches only the jobs, which the main thread reads after
// joining it.
class PictureFetcher {
 public:
  bool Running() const { return worker_.joinable(); }
  bool Done() const { return Running() && done_.load(); }
  void Wait() const {
    while (Running() && !done_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void Start(std::vector<FetchJob> jobs) {
    jobs_ = std::move(jobs);
    done_ = false;
    cancel_ = false;
    worker_ = std::thread([this] {
      for (FetchJob& job : jobs_) Run(job);
      done_ = true;
    });
  }
  // Waits for the batch and hands its jobs over.
  std::vector<FetchJob> Finish() {
    if (worker_.joinable()) worker_.join();
    return std::move(jobs_);
  }
  void Cancel() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
    jobs_.clear();
  }

 private:
  void Run(FetchJob& job) {
    for (const auto& [address, line] : job.tries) {
      if (cancel_) return;
      if (!line.empty()) job.log.push_back(line);
      if (Fetch(address, job.download, job.log)) {
        job.log.push_back("  got " + address.substr(address.rfind('/') + 1));
        job.ok = true;
        return;
      }
    }
  }
  // An error page (404, 500, ...) counts as a failed fetch.
  bool Fetch(const std::string& address, const std::string& download, std::vector<std::string>& log) {
    kvhttp_exchange exchange;
    exchange.cancel = &cancel_;
    if (!kvhttpget(address.c_str(), download.c_str(), nullptr, &exchange)) return false;
    if (exchange.status == 0 || (exchange.status >= 200 && exchange.status < 300)) return true;  // ftp has no status
    log.push_back("  status " + std::to_string(exchange.status) + " for " + address);
    return false;
  }

  std::thread worker_;
  std::vector<FetchJob> jobs_;
  std::atomic<bool> done_{true};
  std::atomic<bool> cancel_{false};
};

// Never destroyed: the toolkit's exit hook ends a running batch while the
// download machinery still exists.
PictureFetcher& Fetcher() {
  static PictureFetcher& fetcher = []() -> PictureFetcher& {
    kvatexit(CancelPictureFetches);
    return *new PictureFetcher;
  }();
  return fetcher;
}

// The picture of an entry from a local file into its cache bitmap: only for
// a text from a local source, and the divider picture.
bool ConvertLocal(const ImageEntry& e, const std::string& cache) {
  const std::string& name = e.name;
  if (!e.localFiles && !IsDivider(name)) return false;
  std::vector<std::string> paths;
  if (!name.empty() && name[0] == '/') {
    paths.push_back(name);
  } else {
    paths.push_back(InAppData(name));
    const std::string folder = FolderOf(e.source);
    if (!folder.empty() && !IsDivider(name)) paths.push_back(folder + "/" + name);
  }
  for (const std::string& path : paths)
    if (kvfile_exists(path.c_str()) && !kvdir_exists(path.c_str()) && ConvertPictureToBmp(path.c_str(), cache.c_str()))
      return true;
  return false;
}

// The addresses an entry's picture is fetched from: its own address, else
// the address relative to the text's web source. None for the divider.
std::vector<std::pair<std::string, std::string>> AddressesOf(const ImageEntry& e) {
  std::vector<std::pair<std::string, std::string>> tries;
  if (IsDivider(e.name)) return tries;
  std::string address = e.name;
  if (address.rfind("//", 0) == 0) address = "http:" + address;
  if (kvis_web_address(address)) {
    tries.emplace_back(address, "");
    return tries;
  }
  const std::string relative = PictureAddressFor(e.name, e.source);
  if (!relative.empty()) tries.emplace_back(relative, "try " + relative);
  return tries;
}

// The cache bitmap as a truecolor pixmap.
bool ReadCache(const std::string& cache, kvpxmap& out) { return LoadPictureFile(InAppData(cache).c_str(), &out); }

bool InPresentation() { return TickerSettings.imageMode == 3; }

// Pictures are drawn from "server" surfaces, in the fast method of the line
// from "directx" ones.
uint32_t WantedFormat() { return TickerSettings.gdiMode || InPresentation() ? KVPX_SERVER : KVPX_DIRECTX; }

void MarkFailed(ImageEntry& e) {
  e.sourceWidth = e.sourceHeight = 0;
  e.loaded = false;
  e.failed = true;
  LogLine("Error, could not load image.");
}

// Makes the scaled picture of entry i at w x h from its cache bitmap.
bool MakeScaled(size_t i, ImageEntry& e, int w, int h) {
  LogLine("Scale img[%d] %dx%d ->%dx%d", int(i), e.sourceWidth, e.sourceHeight, w, h);
  kvpxmap source;
  kvpxmap_init(&source);
  bool ok = ReadCache(e.cacheFile, source);
  if (ok && e.possiblyTransparent) {
    // Black is where a transparent picture lets the line through.
    uint32_t* pixels = static_cast<uint32_t*>(source.data);
    const uint32_t background = uint32_t(TickerSettings.backgroundColor) & 0xFFFFFF;
    for (size_t p = 0, n = size_t(source.width) * size_t(source.height); p < n; ++p)
      if ((pixels[p] & 0xFFFFFF) == 0) pixels[p] = background;
  }
  ok = ok && kvpxmap_convert2server(&source) && e.picture.create("server,xs=%d,ys=%d,nostdout", w, h);
  if (ok) {
    if (w == source.width && h == source.height)
      kvpxmap_merge4(&e.picture, &source, 0, 0, 0, 0, w, h, 0);
    else
      kvpxmap_stretch(&e.picture, &source, 0, 0, w, h, 0, 0, source.width, source.height);
    if (WantedFormat() == KVPX_DIRECTX) ok = kvpxmap_convert2directx(&e.picture);
  }
  kvpxmap_free(&source);
  if (!ok) return false;
  e.scaledWidth = w;
  e.scaledHeight = h;
  return true;
}

long long ScaledBytes(const ImageEntry& e) {
  return e.picture.data ? 4ll * e.picture.width() * e.picture.height() : 0;
}

// Frees the scaled copy of an entry (it stays loaded: its bitmap is in
// "imgcache") until a later text asks for it again.
void DropScaled(ImageEntry& e) {
  kvpxmap_free(&e.picture);
  e.scaledWidth = e.scaledHeight = 0;
  e.droppedUse = e.lastUse;
}

// Drops the scaled copies used longest ago, all used before `before`,
// until at least `bytes` are free; returns the bytes freed.
long long DropLeastRecent(long long bytes, uint64_t before) {
  std::vector<ImageEntry*> older;
  for (const auto& e : ImageTable)
    if (e && e->picture.data && e->lastUse < before) older.push_back(e.get());
  std::stable_sort(older.begin(), older.end(), [](const ImageEntry* a, const ImageEntry* b) { return a->lastUse < b->lastUse; });
  long long freed = 0;
  for (ImageEntry* e : older) {
    if (freed >= bytes) break;
    freed += ScaledBytes(*e);
    LogLine("picture %s dropped for room", e->name.c_str());
    DropScaled(*e);
  }
  return freed;
}

// The size entry e is shown at.
void TargetSize(const ImageEntry& e, int& w, int& h) {
  if (IsDivider(e.name)) {
    w = e.sourceWidth;
    h = e.sourceHeight;
  } else if (InPresentation()) {
    SlideSize(e.sourceWidth, e.sourceHeight, TickerSettings.slideWidth, TickerSettings.slideHeight, w, h);
  } else {
    LineSize(e.sourceWidth, e.sourceHeight, TickerSettings.glyphHeight, TickerSettings.lineWidth, w, h);
  }
  w = std::clamp(w, 1, kvpxmap_max_dimension);
  h = std::clamp(h, 1, kvpxmap_max_dimension);
}

}  // namespace

std::string PictureAddressFor(const std::string& name, const std::string& source) {
  if (!kvis_web_address(source)) return {};
  if (name.rfind("//", 0) == 0) return "http:" + name;
  // The source without its query or fragment; its server ends at the first
  // "/" after the scheme.
  const std::string base = source.substr(0, source.find_first_of("?#"));
  const size_t serverStart = base.find("//") + 2;
  const size_t pathStart = base.find('/', serverStart);
  if (!name.empty() && name[0] == '/') return base.substr(0, pathStart) + name;
  if (pathStart == std::string::npos) return base + "/" + name;
  return base.substr(0, base.rfind('/')) + "/" + name;
}

void ThumbnailSize(int w, int h, int& tw, int& th) {
  tw = w;
  th = h;
  if (h <= 0 || w <= 0 || (w <= kThumbnailMaxWidth && h <= kThumbnailMaxHeight)) return;
  const double a = double(w) / h;
  if (tw > kThumbnailMaxWidth) {
    tw = kThumbnailMaxWidth;
    th = Round(kThumbnailMaxWidth / a);
  }
  if (th > kThumbnailMaxHeight) {
    th = kThumbnailMaxHeight;
    tw = Round(kThumbnailMaxHeight * a);
  }
  tw = std::max(tw, 1);
  th = std::max(th, 1);
}

void LineSize(int w, int h, int g, int lineWidth, int& sw, int& sh) {
  sh = std::max(g, 1);
  const double wide = h > 0 ? double(w) * sh / h : 1;
  const double widest = lineWidth > 0 ? double(kPictureLineWidthsMax) * lineWidth : double(kvpxmap_max_dimension);
  sw = std::max(Round(std::min(wide, widest)), 1);
}

void SlideSize(int w, int h, int slideWidth, int slideHeight, int& sw, int& sh) {
  sw = std::max(w, 1);
  sh = std::max(h, 1);
  const double a = double(sw) / sh;
  if (sh < slideHeight) {
    sh = slideHeight;
    sw = Round(sh * a);
  }
  if (sw < slideWidth) {
    sw = slideWidth;
    sh = Round(sw / a);
  }
  if (sw > slideWidth) {
    sw = slideWidth;
    sh = Round(sw / a);
  }
  if (sh > slideHeight) {
    sh = slideHeight;
    sw = Round(sh * a);
  }
  sw = std::max(sw, 1);
  sh = std::max(sh, 1);
}

void LoadImages(bool reloadDivider) {
  kvmkdir(InAppData(kImageCacheFolder).c_str());
  const bool german = TickerSettings.language == 1;
  PictureFetcher& fetcher = Fetcher();

  // Converting while the line may still run: nothing the frame clock reads
  // changes here. First what a finished batch fetched.
  struct Converted {
    size_t index;
    bool ok;
  };
  std::vector<Converted> converted;
  if (fetcher.Done()) {
    for (FetchJob& job : fetcher.Finish()) {
      for (const std::string& line : job.log) LogLine("%s", line.c_str());
      ImageEntry* e = job.index < ImageTable.size() ? ImageTable[job.index].get() : nullptr;
      if (e && e->fetching && e->name == job.name) {
        // e->fetching stays set until the result is taken below.
        const bool ok = job.ok && ConvertPictureToBmp(job.download.c_str(), InAppData(e->cacheFile).c_str());
        converted.push_back({job.index, ok});
      }
      std::remove(job.download.c_str());
    }
  }
  // Then the new pictures: local files at once, pictures from the web in a
  // new batch (those that find a batch running wait for its end).
  std::vector<FetchJob> batch;
  const bool fetcherFree = !fetcher.Running();
  for (size_t i = 1; i < ImageTable.size(); ++i) {
    ImageEntry* e = ImageTable[i].get();
    if (!e || e->name.empty() || e->fetching) continue;
    const bool take = (!e->loaded && !e->failed) || (reloadDivider && IsDivider(e->name));
    if (!take) continue;
    auto addresses = AddressesOf(*e);
    if (!addresses.empty() && !fetcherFree) continue;
    LogLine("Load image: %s", e->name.c_str());
    if (e->name == kNoPicture) continue;
    ShowStatus(german ? "lade %s" : "load %s", e->name.c_str());
    if (PossiblyTransparent(e->name)) LogLine("  possibly transparent");
    e->cacheFile = CacheFileOf(i);
    const std::string cache = InAppData(e->cacheFile);
    const bool local = ConvertLocal(*e, cache);
    if (local || addresses.empty()) {
      converted.push_back({i, local});
      continue;
    }
    e->fetching = true;
    FetchJob job;
    job.index = i;
    job.name = e->name;
    job.tries = std::move(addresses);
    job.download = cache + ".download";
    batch.push_back(std::move(job));
  }
  if (!batch.empty()) fetcher.Start(std::move(batch));

  ScrollingPause pause;
  for (const Converted& c : converted) {
    ImageEntry& e = *ImageTable[c.index];
    e.fetching = false;
    e.possiblyTransparent = PossiblyTransparent(e.name);
    kvpxmap bitmap;
    kvpxmap_init(&bitmap);
    if (c.ok && ReadCache(e.cacheFile, bitmap)) {
      e.sourceWidth = bitmap.width;
      e.sourceHeight = bitmap.height;
      e.loaded = true;
      e.failed = false;
      e.scaledWidth = e.scaledHeight = 0;  // scaled below
      kvpxmap_free(&e.thumbnail);
      int tw, th;
      ThumbnailSize(e.sourceWidth, e.sourceHeight, tw, th);
      LogLine("  Thumbnail[%d] %dx%d", int(c.index), tw, th);
    } else {
      MarkFailed(e);
    }
    kvpxmap_free(&bitmap);
  }
  // The pictures the latest texts asked for first, so that they get the
  // room of the budget; the table's order among those of one text.
  std::vector<size_t> order;
  long long total = 0;
  for (size_t i = 1; i < ImageTable.size(); ++i) {
    const ImageEntry* e = ImageTable[i].get();
    if (!e) continue;
    total += ScaledBytes(*e);
    if (e->loaded) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](size_t a, size_t b) { return ImageTable[a]->lastUse > ImageTable[b]->lastUse; });
  for (size_t i : order) {
    ImageEntry* e = ImageTable[i].get();
    // Dropped or left out, and no text asked for it since.
    if (!e->picture.data && e->droppedUse != 0 && e->droppedUse == e->lastUse) continue;
    int w, h;
    TargetSize(*e, w, h);
    const bool remake = w != e->scaledWidth || h != e->scaledHeight || ImageLoader.forceRescale ||
                        (reloadDivider && IsDivider(e->name)) || e->picture.format != WantedFormat();
    if (!remake) continue;
    if (IsDivider(e->name)) LogLine("  Divider");
    total -= ScaledBytes(*e);
    const long long need = 4ll * w * h;
    if (total + need > ImageLoader.scaledBytesMax)
      total -= DropLeastRecent(total + need - ImageLoader.scaledBytesMax, e->lastUse);
    if (total + need > ImageLoader.scaledBytesMax) {
      DropScaled(*e);
      LogLine("picture %s (%dx%d) over the budget of %lld MB, not shown", e->name.c_str(), w, h,
              ImageLoader.scaledBytesMax >> 20);
      continue;
    }
    if (!MakeScaled(i, *e, w, h)) MarkFailed(*e);
    total += ScaledBytes(*e);
  }
  ImageLoader.forceRescale = false;
}

void FinishPictureFetches(bool wait) {
  PictureFetcher& fetcher = Fetcher();
  do {
    if (wait) fetcher.Wait();
    if (fetcher.Done()) LoadImages(false);
  } while (wait && fetcher.Running());
}

bool PictureFetchRunning() { return Fetcher().Running(); }

void CancelPictureFetches() {
  Fetcher().Cancel();
  for (const auto& e : ImageTable)
    if (e) e->fetching = false;
}

void CountDownImageReload() {
  if (ImageLoader.reloadCountdown <= 0) return;
  if (--ImageLoader.reloadCountdown == 0) LoadImages(false);
}

const kvImage* ImageThumbnail(int index) {
  if (index <= 0 || index >= int(ImageTable.size())) return nullptr;
  ImageEntry* e = ImageTable[size_t(index)].get();
  if (!e || !e->loaded) return nullptr;
  int tw, th;
  ThumbnailSize(e->sourceWidth, e->sourceHeight, tw, th);
  if (e->thumbnail.data && e->thumbnail.width() == tw && e->thumbnail.height() == th) return &e->thumbnail;
  kvpxmap source;
  kvpxmap_init(&source);
  bool ok = ReadCache(e->cacheFile, source) && kvpxmap_convert2server(&source) &&
            e->thumbnail.create("server,xs=%d,ys=%d,nostdout", tw, th);
  if (ok) kvpxmap_stretch(&e->thumbnail, &source, 0, 0, tw, th, 0, 0, source.width, source.height);
  kvpxmap_free(&source);
  if (!ok) kvpxmap_free(&e->thumbnail);
  return ok ? &e->thumbnail : nullptr;
}

namespace {

// The line window and the slide ask for their pictures anew through this.
[[maybe_unused]] const bool loadPicturesConnected = [] {
  CrossCalls.loadPictures = LoadImages;
  return true;
}();

}  // namespace
