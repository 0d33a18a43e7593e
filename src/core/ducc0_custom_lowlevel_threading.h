// Low-level threading types for ducc0, built with DUCC0_CUSTOM_LOWLEVEL_THREADING.
// ducc0 then leaves its pool hooks (get_active_pool, set_active_pool,
// available_hardware_threads) and in_parallel_region to this library, which
// defines them in core/pool.cpp: ducc0 runs on our pool and has none of its own.
#pragma once

#include <condition_variable>  // std::condition_variable
#include <mutex>               // std::mutex, std::unique_lock, std::lock_guard

namespace DUCC0_NAMESPACE {
namespace detail_threading {

using Mutex = std::mutex;
using UniqueLock = std::unique_lock<std::mutex>;
using LockGuard = std::lock_guard<std::mutex>;
using CondVar = std::condition_variable;

/// Set while a thread runs a share of a parallel region, and for the whole
/// life of a pool worker: nested parallel requests then run on one thread.
extern thread_local bool in_parallel_region;

}  // namespace detail_threading
}  // namespace DUCC0_NAMESPACE
