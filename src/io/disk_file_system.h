// The real disk, through file descriptors in binary mode, on POSIX systems and on Windows; what
// each system does its own way is in disk_file_system_posix.cpp and disk_file_system_windows.cpp.
#pragma once

#include "io/disk_calls.h"
#include "io/file_system.h"
#include "io/folder_names.h"

namespace kestrum {

class FdSink : public ByteSink {
 public:
  // `owned` descriptors are closed by close(); standard output is not. With `whole_writes`
  // a write that cannot be stored in full is taken back, so that an appended record is
  // either all there or not there at all.
  FdSink(int fd, bool owned, bool whole_writes = false)
      : fd_(fd), owned_(owned), whole_writes_(whole_writes) {}
  ~FdSink() override;
  bool write_bytes(const char* data, std::size_t size) override;
  bool close() override;
  std::error_code failure() const override { return error_; }

 private:
  bool store(const char* data, std::size_t size);

  int fd_;
  bool owned_;
  bool whole_writes_;
  std::error_code error_;
};

class DiskFileSystem : public FileSystem {
 public:
  DiskFileSystem() = default;
  DiskFileSystem(const DiskFileSystem&) = delete;
  DiskFileSystem& operator=(const DiskFileSystem&) = delete;
  // Lets go of the board's lock and puts the termination signals back.
  ~DiskFileSystem() override;
  std::unique_ptr<ByteSource> open_for_reading(const std::string& path) override;
  std::unique_ptr<ByteSink> open_for_writing(const std::string& path) override;
  std::unique_ptr<ByteSink> open_for_appending(const std::string& path) override;
  std::optional<FileId> identify(const std::string& path) override;
  PathFacts examine(const std::string& path) override;
  bool rename_over(const std::string& from, const std::string& to) override;
  bool remove_file(const std::string& path) override;
  // These four are each system's own: disk_locks_posix.cpp and disk_locks_windows.cpp.
  std::unique_ptr<ByteSink> create_new(const std::string& path) override;
  BoardLock lock_board(const std::string& path, std::chrono::milliseconds wait) override;
  BoardLock board_lock_state(const std::string& path) override;
  void guard_termination(const std::string& error_log, std::string_view record,
                         const std::string& temporary) override;
  std::uint64_t process_number() override;
  std::error_code open_failure() const override { return open_failure_; }
  std::string current_folder() override { return kestrum::current_folder(); }
  std::optional<std::string> name_in_other_case(const std::string& path) override {
    return kestrum::name_in_other_case(path);
  }
  std::optional<Account> owner_for_superuser(const std::string& path) override {
    return running_as_superuser() ? owner_of(path) : std::nullopt;
  }
  AccessVerdict access_of(const Account& account, const std::string& path, Access access) override {
    return kestrum::access_of(account, path, access);
  }

 private:
  // The descriptor (a handle on Windows) that holds the board's lock, -1 when none does.
  std::intptr_t board_lock_ = -1;

  // The descriptor open_file gives, remembering why when it gives none.
  int opened(const std::string& path, disk_calls::OpenMode mode);

  std::error_code open_failure_;
};

}  // namespace kestrum
