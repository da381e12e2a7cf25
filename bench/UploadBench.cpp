// SPDX-License-Identifier: GPL-3.0-or-later
// The YouTube client's resumable upload of a large file to a loopback upload server in this
// process: throughput, and how much the process's peak memory grew over the upload (the
// client's chunk and the server's one buffered request; the file is never held whole).
//
//   upload_bench [--benchmark_filter=...]    (UPLOAD_BENCH_MB sets the file's size, 1024 by default)

#include "BenchApplication.h"

#include "sharing/YouTubeControl.h"
#include "sharing/YouTubeControlDelegate.h"
#include "support/ResumableUploadServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

namespace {

class EndDelegate : public YouTubeControlDelegate {
public:
    QEventLoop loop;
    bool succeeded = false;
    void upLoadSuccess(const QString&) override
    {
        succeeded = true;
        loop.quit();
    }
    void upLoadFailed(int, const QString&) override { loop.quit(); }
};

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
qint64 statusKilobytes(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(qstrlen(name) + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void BM_ResumableUpload(benchmark::State& state)
{
    const qint64 megabytes =
        qEnvironmentVariableIsSet("UPLOAD_BENCH_MB") ? qEnvironmentVariableIntValue("UPLOAD_BENCH_MB") : 1024;
    const qint64 size = megabytes * 1024 * 1024;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("movie.mp4"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        const QByteArray block(1 << 20, 'v');
        for (qint64 written = 0; written < size; written += block.size())
            file.write(block);
    }
    for (auto _ : state) {
        testsupport::ResumableUploadServer server;
        server.keepBytes = false;
        server.server.keepBodies = false;
        sharing::YouTubeControl control({QUrl(), QUrl(server.uploadUrl()), QStringLiteral("%@")});
        EndDelegate delegate;
        control.setDelegate(&delegate);
        control.setAccessToken(QStringLiteral("access-1"));
        const qint64 before = statusKilobytes("VmRSS");
        control.upLoadVideo(path);
        delegate.loop.exec();
        if (!delegate.succeeded || server.receivedSize != size)
            state.SkipWithError("the upload did not arrive whole");
        state.counters["peak_growth_MiB"] = double(statusKilobytes("VmHWM") - before) / 1024.0;
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ResumableUpload)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return bench::runInApplication<QCoreApplication>(argc, argv, [] {});
}
