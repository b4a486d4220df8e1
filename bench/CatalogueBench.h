#pragma once
// The main of a bench over the report catalogue: the scripted platform, the catalogue at the main
// pharmacy, the engines to run on.
#include "BenchSupport.h"
#include "reports/ReportCatalogue.h"
#include "shell/HospitalSettings.h"
#include "shell/frmShift.h"

namespace qx::bench {

// The whole of a catalogue bench's main: offscreen widgets, the scripted platform with the checkout's
// report files, the report catalogue at the main pharmacy, then `run` on each engine, or on the one
// the environment variable `engineVariable` names ("SQLite" or "PostgreSQL"); exits 1 when a run
// was over its limits.
inline int runCatalogueBench(int argc, char** argv, const char* engineVariable,
                             const std::function<bool(Engine, const char*, ScriptedPlatform&)>& run) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tuneProcessAtStartup();  // as the program starts
    QApplication app(argc, argv);
    ScriptedPlatform platform;
    installPlatformServices(PlatformServices{platform.messages, platform.modal, platform.keys, platform.settings,
                                             platform.instance, platform.idle, std::make_shared<CheckoutFolders>(),
                                             platform.cursor, platform.programEnd});
    gSiteCode.clear();
    gLocationID = QStringLiteral("20");
    RegisterReportOpeners();
    const QString only = qEnvironmentVariable(engineVariable);
    const auto each = [&](Engine engine, const char* name) {
        return (!only.isEmpty() && only.compare(QLatin1String(name), Qt::CaseInsensitive) != 0) ||
               run(engine, name, platform);
    };
    return runOnEachEngine(each) ? 0 : 1;
}

} // namespace qx::bench
