/*
 * Formats input pieces batch by batch and hands each batch's output to the writer in input order.
 * With one processor, RunPieces reads, formats and writes one reused Job in turn. With several,
 * the calling thread reads batches into a shared deque and writes finished ones from its front,
 * while one worker thread per processor, each with its own PieceOutput, claims the next unclaimed
 * job. One mutex guards the deque, the two counters that index it and the stop flag. m_work wakes
 * workers when a job arrives or the run stops, and m_done wakes the writer when a job is finished.
 */
#include "programs/kavel_segment/piece_runner.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {
struct Job {
  std::vector<InputPiece> vecPieces;
  long nLinesEnded = 0;
  std::string sOutput;
  BatchEntities entities;
  bool bDone = false;
};

// Hands a batch's output to the writer, with the entities of lines that
// began in earlier batches filled in.
class BatchWriter {
 public:
  BatchWriter(const OutputOptions& options, const PieceWriter& write)
      : m_bEntities(WritesEntities(options)), m_write(write) {}
  // m_sCarry outlives each call, so whatever Emit keeps in it from one batch reaches the next;
  // jobs must therefore pass through one BatchWriter in input order.
  bool operator()(const Job& job) {
    if (!m_bEntities) return m_write(job.nLinesEnded, job.sOutput);
    m_sOut.clear();
    job.entities.Emit(m_sCarry, job.sOutput, m_sOut);
    return m_write(job.nLinesEnded, m_sOut);
  }

 private:
  bool m_bEntities;
  const PieceWriter& m_write;
  std::string m_sCarry;
  std::string m_sOut;
};

// Reads pieces into the job up to kBatchBytes; false when none came.
bool ReadBatch(LineReader& reader, Job& job) {
  // Each piece counts its text plus one byte, so even empty pieces bring the loop to an end; the
  // check comes before each read, so a batch can pass kBatchBytes by its last piece. Pieces are
  // appended, so the caller must empty the job between batches.
  size_t nBytes = 0;
  while (nBytes < kBatchBytes) {
    job.vecPieces.emplace_back();
    if (!reader.Next(job.vecPieces.back())) {
      job.vecPieces.pop_back();
      break;
    }
    nBytes += job.vecPieces.back().sText.size() + 1;
    if (job.vecPieces.back().bLineEnd) ++job.nLinesEnded;
  }
  return !job.vecPieces.empty();
}

class ParallelRun {
 public:
  ParallelRun(const OutputOptions& options, const std::vector<CMainSystem*>& vecSystems)
      : m_options(options), m_vecSystems(vecSystems) {}

  // The calling thread reads a batch while the window has room and input remains, and otherwise
  // waits for the front job and writes it; the lock is released while reading and writing so the
  // workers go on meanwhile.
  bool Run(LineReader& reader, const PieceWriter& writer) {
    BatchWriter write(m_options, writer);
    std::vector<std::thread> vecThreads;
    for (CMainSystem* pSystem : m_vecSystems)
      vecThreads.emplace_back([this, pSystem] { Work(pSystem); });
    // Jobs being formatted, finished or waiting all count: with three processors at most 12 jobs
    // are held.
    const size_t nWindow = kWindowPerThread * m_vecSystems.size();
    bool bOk = true;
    bool bInput = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (bOk) {
      if (bInput && m_jobs.size() < nWindow) {
        lock.unlock();
        std::unique_ptr<Job> pJob(new Job);
        pJob->entities = BatchEntities(m_options.bJson);
        bInput = ReadBatch(reader, *pJob);
        lock.lock();
        if (bInput) {
          m_jobs.push_back(std::move(pJob));
          m_work.notify_one();
        }
        continue;
      }
      if (m_jobs.empty()) break;
      // Only the front is awaited, even when later jobs finish first, so output keeps input order.
      m_done.wait(lock, [this] { return m_jobs.front()->bDone; });
      std::unique_ptr<Job> pJob = std::move(m_jobs.front());
      m_jobs.pop_front();
      // Popping shifts the deque, so m_nFront counts the removed jobs and a worker finds job
      // number m_nNext at index m_nNext - m_nFront: with m_nFront 2 and m_nNext 5, index 3.
      ++m_nFront;
      lock.unlock();
      bOk = write(*pJob);
      lock.lock();
    }
    // After a refused write the remaining jobs are dropped; the deque keeps each of them alive
    // until the threads are joined, so no worker formats a freed job.
    m_bStop = true;
    m_work.notify_all();
    lock.unlock();
    for (std::thread& thread : vecThreads) thread.join();
    return bOk;
  }

 private:
  void Work(CMainSystem* pSystem) {
    PieceOutput output(m_options, pSystem);
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
      m_work.wait(lock, [this] { return m_bStop || m_nNext < m_nFront + m_jobs.size(); });
      // Stop is tested first, so jobs not yet claimed are never formatted once the run stops.
      if (m_bStop) return;
      Job* pJob = m_jobs[m_nNext - m_nFront].get();
      ++m_nNext;
      lock.unlock();
      for (const InputPiece& piece : pJob->vecPieces) output.Format(piece, pJob->sOutput, pJob->entities);
      lock.lock();
      pJob->bDone = true;
      m_done.notify_one();
    }
  }

  const OutputOptions& m_options;
  const std::vector<CMainSystem*>& m_vecSystems;
  std::mutex m_mutex;
  std::condition_variable m_work;
  std::condition_variable m_done;
  std::deque<std::unique_ptr<Job>> m_jobs;  // read, in order; the front is written next
  size_t m_nFront = 0;  // number of jobs written and removed
  size_t m_nNext = 0;   // number of jobs taken by a worker
  bool m_bStop = false;
};
}  // namespace

bool RunPieces(LineReader& reader, const OutputOptions& options,
               const std::vector<CMainSystem*>& vecSystems, const PieceWriter& write) {
  // At least one processor is needed; a single one runs in this thread without worker threads.
  if (vecSystems.size() > 1) return ParallelRun(options, vecSystems).Run(reader, write);
  PieceOutput output(options, vecSystems.front());
  BatchWriter writer(options, write);
  Job job;
  job.entities = BatchEntities(options.bJson);
  while (ReadBatch(reader, job)) {
    for (const InputPiece& piece : job.vecPieces) output.Format(piece, job.sOutput, job.entities);
    if (!writer(job)) return false;
    job.vecPieces.clear();
    job.sOutput.clear();
    job.entities.Clear();
    job.nLinesEnded = 0;
  }
  return true;
}
