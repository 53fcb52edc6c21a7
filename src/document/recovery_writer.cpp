/*
 * Writes the copy on one background thread, so that callers do not wait for the disk. The public
 * functions put jobs in a queue, and the thread runs them in order: a base replaces the file
 * whole, an edit is appended to it, a discard deletes it, and an adoption switches to another
 * file. An edit only makes sense after the base and edits before it, so once a write fails, edits
 * are dropped until a new base is written; copyNeedsBase tells the caller to send one.
 */
#include "document/recovery_writer.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "document/file_access.h"
#include "document/recovery_files.h"

namespace {

// BASE and EDIT carry details and text, EDIT also start and removed; DISCARD needs nothing but its
// kind.
struct Job {
  enum Kind { BASE, EDIT, DISCARD, ADOPT };
  Kind kind = BASE;
  CopyDetails details;
  std::wstring text;  // the base's whole text, or an edit's inserted units
  std::uint32_t start = 0;
  std::uint32_t removed = 0;
  std::wstring file;  // ADOPT
};

// Never destroyed: the thread may still write while the process ends.
struct Writer {
  // Held for jobs, busy, started, file and the failure fields. folders and owner are set before
  // the thread exists and not changed afterwards, so the thread reads them without it.
  std::mutex guard;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<Job> jobs;
  // A running job has already left the queue, so an empty queue alone does not mean that all is
  // written.
  bool busy = false;
  bool started = false;
  std::vector<std::wstring> folders;
  ProcessIdentity owner;
  std::optional<std::wstring> file;  // the copy, once it has one
  std::atomic<bool> needBase{false};
  std::optional<CopyFailure> failure;
  bool failureTold = false;
};

Writer& writer() {
  static Writer* const instance = new Writer;
  return *instance;
}

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

FileHandle openForWriting(const std::wstring& path, DWORD access, DWORD disposition) {
  // Others may read the file while it is open here, but not write, delete or rename it.
  HANDLE handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, 0, nullptr);
  // unique_ptr takes only null as empty, and would otherwise hand INVALID_HANDLE_VALUE to
  // CloseHandle.
  return FileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

bool writeAll(HANDLE file, const void* bytes, size_t count) {
  const char* next = static_cast<const char*>(bytes);
  while (count > 0) {
    DWORD written = 0;
    // WriteFile takes a 32-bit count, so large texts go in pieces of at most 16 MiB: 40 MiB is
    // written as 16, 16 and 8.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count, 1u << 24));
    if (!WriteFile(file, next, chunk, &written, nullptr)) return false;
    if (written == 0) {
      // A write that succeeds with 0 bytes sets no error and would repeat forever; this gives
      // noteFailure one to report.
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    next += written;
    count -= written;
  }
  return true;
}

// Keeps the error of the step that failed.
bool failAndRemove(const std::wstring& path) {
  const DWORD error = GetLastError();
  DeleteFileW(path.c_str());
  SetLastError(error);
  return false;
}

std::wstring folderOf(const std::wstring& file) { return file.substr(0, file.find_last_of(L'\\') + 1); }

bool appendEdit(const std::wstring& path, const Job& job) {
  // With append access alone every write lands at the end of the file. OPEN_EXISTING fails if the
  // copy has gone, rather than starting a file of edits without a base.
  FileHandle file = openForWriting(path, FILE_APPEND_DATA, OPEN_EXISTING);
  if (!file) return false;
  const std::string record = encodeCopyEdit(job.details, job.start, job.removed, job.text);
  return writeAll(file.get(), record.data(), record.size()) && FlushFileBuffers(file.get());
}

// The writer thread's own state: whether the file holds a base the edits follow.
bool baseWritten = false;

void noteFailure(const std::wstring& folder) {
  // Reads the last error of the failed step, so callers must not make other system calls in
  // between.
  CopyFailure failure{folder, systemErrorText(GetLastError())};
  Writer& all = writer();
  std::lock_guard<std::mutex> lock(all.guard);
  all.needBase = true;
  // The first failure is kept; later ones still ask for a new base.
  if (!all.failure) all.failure = std::move(failure);
}

void setFile(std::optional<std::wstring> file) {
  std::lock_guard<std::mutex> lock(writer().guard);
  writer().file = std::move(file);
}

std::optional<std::wstring> currentFile() {
  std::lock_guard<std::mutex> lock(writer().guard);
  return writer().file;
}

// Into the copy's own file, else into a new one in the first folder that takes it.
bool writeBaseTo(const std::wstring& path, const Job& job) {
  return writeWholeCopy(path, writer().owner, job.details, job.text);
}

void runBase(const Job& job) {
  const std::optional<std::wstring> old = currentFile();
  baseWritten = old && writeBaseTo(*old, job);
  if (baseWritten) return;
  std::wstring lastFolder = old ? folderOf(*old) : std::wstring();
  for (const std::wstring& folder : writer().folders) {
    lastFolder = folder;
    const std::wstring file = folder + newCopyName();
    if (!makeRecoveryFolder(folder) || !writeBaseTo(file, job)) continue;
    // The old copy goes only once the new one is complete, so a failure in between leaves the old
    // file in place.
    if (old) DeleteFileW(old->c_str());
    setFile(file);
    baseWritten = true;
    return;
  }
  noteFailure(lastFolder);
}

void runEdit(const Job& job) {
  const std::optional<std::wstring> file = currentFile();
  if (!file || !baseWritten) return;  // a base is on its way
  if (appendEdit(*file, job)) return;
  // Later edits count their positions in a text that includes the lost one, so they must not
  // follow it in the file.
  baseWritten = false;
  noteFailure(folderOf(*file));
}

void runDiscard() {
  const std::optional<std::wstring> file = currentFile();
  baseWritten = false;
  if (!file) return;
  DeleteFileW(file->c_str());
  // A temporary file left by an interrupted base would keep the folder from being removed.
  DeleteFileW((*file + L".tmp").c_str());
  RemoveDirectoryW(folderOf(*file).c_str());  // only when nothing else is in it
  setFile(std::nullopt);
}

void run(const Job& job) {
  switch (job.kind) {
    case Job::BASE: runBase(job); break;
    case Job::EDIT: runEdit(job); break;
    case Job::DISCARD: runDiscard(); break;
    case Job::ADOPT:
      // The adopted file still names its former owner. Edits are skipped until a base rewrites it
      // with this process as owner.
      baseWritten = false;
      setFile(job.file);
      break;
  }
}

void writeCopies() {
  Writer& all = writer();
  while (true) {
    std::unique_lock<std::mutex> lock(all.guard);
    // The condition also covers jobs queued before the thread started waiting, and wake-ups
    // without a cause.
    all.wake.wait(lock, [&] { return !all.jobs.empty(); });
    Job job = std::move(all.jobs.front());
    all.jobs.pop_front();
    all.busy = true;
    // Released while the job runs: queueing then does not wait for the disk, and the job's own
    // steps lock the same mutex, which would deadlock if it were still held.
    lock.unlock();
    run(job);
    lock.lock();
    all.busy = false;
    if (all.jobs.empty()) all.idle.notify_all();
  }
}

void queue(Job job) {
  Writer& all = writer();
  {
    std::lock_guard<std::mutex> lock(all.guard);
    // A base holds the whole text, so waiting bases and edits are superseded. DISCARD and ADOPT
    // stay: with EDIT, DISCARD, EDIT waiting, a new base leaves DISCARD, BASE.
    if (job.kind == Job::BASE)
      std::erase_if(all.jobs, [](const Job& waiting) { return waiting.kind == Job::BASE || waiting.kind == Job::EDIT; });
    all.jobs.push_back(std::move(job));
  }
  all.wake.notify_one();
}

}  // namespace

bool writeWholeCopy(const std::wstring& path, const ProcessIdentity& owner, const CopyDetails& details,
                    std::wstring_view text) {
  const std::wstring fresh = path + L".tmp";
  {
    // The inner block closes this handle before the move below, which would fail on a file still
    // open without delete sharing.
    FileHandle file = openForWriting(fresh, GENERIC_WRITE, CREATE_ALWAYS);
    if (!file) return false;
    const std::string head = copyBaseHead(owner, details, static_cast<std::uint32_t>(text.size()));
    const std::string_view units(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    // Continues the head's checksum over the text, so the two need not be joined in memory. The
    // result equals that of encodeCopyBase.
    const std::uint32_t crc = crc32(units, crc32(head));
    const unsigned char crcBytes[4] = {static_cast<unsigned char>(crc), static_cast<unsigned char>(crc >> 8),
                                       static_cast<unsigned char>(crc >> 16), static_cast<unsigned char>(crc >> 24)};
    // Flushed before the move, so that the finished name does not come to stand for contents not
    // yet on disk.
    if (!writeAll(file.get(), head.data(), head.size()) || !writeAll(file.get(), units.data(), units.size()) ||
        !writeAll(file.get(), crcBytes, sizeof crcBytes) || !FlushFileBuffers(file.get()))
      return failAndRemove(fresh);
  }
  if (!MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return failAndRemove(fresh);
  return true;
}

void startRecoveryWriter(const std::vector<std::wstring>& folders, const ProcessIdentity& owner) {
  Writer& all = writer();
  {
    std::lock_guard<std::mutex> lock(all.guard);
    // A second call changes nothing, so there is one thread, and the first folders and owner stay.
    if (all.started) return;
    all.started = true;
    all.folders = folders;
    all.owner = owner;
  }
  std::thread(writeCopies).detach();
}

void writeCopyBase(const CopyDetails& details, std::wstring text) {
  Job job;
  job.kind = Job::BASE;
  job.details = details;
  job.text = std::move(text);
  queue(std::move(job));
}

// The position refers to the text as the jobs queued before this one leave it, so edits must be
// queued in the order they were made.
void writeCopyEdit(const CopyDetails& details, std::uint32_t start, std::uint32_t removed, std::wstring inserted) {
  Job job;
  job.kind = Job::EDIT;
  job.details = details;
  job.start = start;
  job.removed = removed;
  job.text = std::move(inserted);
  queue(std::move(job));
}

void discardCopy() {
  Job job;
  job.kind = Job::DISCARD;
  queue(std::move(job));
}

void adoptCopy(const std::wstring& file) {
  Job job;
  job.kind = Job::ADOPT;
  job.file = file;
  queue(std::move(job));
}

// Reads and clears in one step. A caller that gets true must queue a base, as edits are ignored
// until then.
bool copyNeedsBase() { return writer().needBase.exchange(false); }

std::optional<CopyFailure> takeCopyFailure() {
  Writer& all = writer();
  std::lock_guard<std::mutex> lock(all.guard);
  // Handed out once per process, so a disk that keeps failing is reported a single time.
  if (!all.failure || all.failureTold) return std::nullopt;
  all.failureTold = true;
  return all.failure;
}

bool waitForCopyWrites(DWORD timeoutMs) {
  Writer& all = writer();
  std::unique_lock<std::mutex> lock(all.guard);
  // Without the thread nothing would empty the queue, so the answer comes at once instead of after
  // the timeout.
  if (!all.started) return all.jobs.empty();
  return all.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return all.jobs.empty() && !all.busy; });
}

std::optional<std::wstring> writtenCopyFile() { return currentFile(); }

// Reads what is on disk now; jobs still waiting are not in it unless waitForCopyWrites returned
// true first.
std::optional<RecoveryCopy> writtenCopy() {
  const std::optional<std::wstring> file = currentFile();
  if (!file) return std::nullopt;
  return readRecoveryCopy(*file);
}
