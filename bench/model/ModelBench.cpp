/*
 * Times two parts of the model on generated data: scoring one place against a list of open cues,
 * and normalizing a 2000-character address. The cues' places and wake scopes depend on the index
 * alone, so each run scores the same list. Both benchmarks build their input before the timed
 * loop, which keeps that cost out of the result.
 */
#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/ContextMatchKeys.h"
#include "Pinwell/model/Continuation.h"

#include <QDateTime>
#include <benchmark/benchmark.h>
#include <vector>

using namespace pinwell;

namespace {

PinwellContext placeFor(int i)
{
    PinwellContext place;
    place.createdAt = QDateTime::fromSecsSinceEpoch(1767600000, Qt::UTC);
    switch (i % 5) {
    case 0:
        place.applicationId = "com.apple.Safari";
        place.applicationName = "Safari";
        place.windowTitle = QString("Article %1 \u2013 News").arg(i);
        // Cue 40 gets host number 3, since 40 % 37 is 3, and story 40; the second arg() fills both
        // %2 markers. Hosts recur across a long list while story numbers do not.
        place.urlString =
            QString("https://www.news%1.example/story/%2/?utm_source=x&id=%2").arg(i % 37).arg(i);
        break;
    case 1:
        place.applicationId = "org.freedesktop.FileManager1";
        place.applicationName = "Finder";
        place.fileManagerFolder =
            FileManagerFolderContext{QString("file:///Users/ann/Projects/p%1/").arg(i), "Project"};
        break;
    case 2:
        place.applicationId = "com.apple.Preview";
        place.applicationName = "Preview";
        place.documentContext = DocumentContext{
            FileIdentity{quint64(i + 1), std::nullopt, "6F1C3E0A-2B4D-4C8E-9A10-1234567890AB"},
            "Report.pdf"};
        break;
    case 3:
        place.applicationId = "com.apple.mail";
        place.applicationName = "Mail";
        place.windowTitle = QString("Inbox \u2014 %1 messages").arg(i);
        break;
    default:
        place.applicationId = "com.google.Chrome";
        place.applicationName = "Google Chrome";
        place.urlString = QString("https://docs.example/d/%1/edit#heading=h.%1").arg(i);
        place.windowTitle = QString("Document %1").arg(i);
        break;
    }
    return place;
}

// The period of 6 against the places' period of 5 pairs every kind of place with every remainder
// within 30 consecutive indices. Cue 10, for example, is a Safari page with application scope: 10
// % 5 is 0 and 10 % 6 is 4.
std::optional<PinWellScope> scopeFor(int i)
{
    switch (i % 6) {
    case 0:
        return PinWellScope::page;
    case 1:
        return PinWellScope::website;
    case 2:
        return PinWellScope::browser;
    case 3:
        return std::nullopt;
    default:
        return PinWellScope::application;
    }
}

std::vector<MatchableCue> openCues(int count)
{
    std::vector<MatchableCue> cues;
    cues.reserve(count);
    for (int i = 0; i < count; ++i) {
        Continuation cue;
        cue.context = placeFor(i);
        cue.wakeScope = scopeFor(i);
        cue.payload = ContinuationPayload::note(QString("note %1").arg(i));
        cue.createdAt = cue.context.createdAt;
        cues.emplace_back(cue);
    }
    return cues;
}

} // namespace

// One observation scored against every open cue: the current place's keys are prepared once,
// each cue's keys were prepared when the cue list changed.
static void scorePlaceAgainstOpenCues(benchmark::State& state)
{
    const std::vector<MatchableCue> cues = openCues(int(state.range(0)));
    PinwellContext current = placeFor(0);
    // Names cue 0's story without the www prefix, the slash before the query and utm_source, so
    // the raw strings differ and comparing them directly would find no match.
    current.urlString = "https://news0.example/story/0?id=0";
    for (auto _ : state) {
        const ContextMatchKeys keys(current);
        int inPlace = 0;
        for (const MatchableCue& cue : cues)
            inPlace += ContextMatch::evaluate(cue, keys).score >= cue.requiredScore ? 1 : 0;
        benchmark::DoNotOptimize(inPlace);
    }
}
BENCHMARK(scorePlaceAgainstOpenCues)->Arg(10000)->Unit(benchmark::kMillisecond);

// The canonical form of a long address.
static void canonicalLongAddress(benchmark::State& state)
{
    QString address = "HTTPS://WWW.Shop.Example:443/catalog/";
    int n = 0;
    while (address.size() < 1800)
        address += QString("section-%1/").arg(n++);
    address += "?utm_source=mail&b=2&fbclid=abc&a=1";
    while (address.size() < 2000)
        address += QString("&k%1=v%1").arg(n++);
    // The path loop stops at 1811 characters with n at 157, the fixed query brings that to 1846,
    // and sixteen pairs from k157 on reach 2006. The cut to 2000 therefore leaves the last pair as
    // a bare &k17.
    address = address.left(2000);
    const std::optional<QString> input = address;
    for (auto _ : state) {
        std::optional<QString> canonical = BrowserPageContext::normalizeURLString(input);
        benchmark::DoNotOptimize(canonical);
    }
    state.SetLabel(QString("%1 characters").arg(address.size()).toStdString());
}
BENCHMARK(canonicalLongAddress)->Unit(benchmark::kMicrosecond);
