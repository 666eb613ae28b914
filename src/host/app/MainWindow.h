// The host's main window: the menus from which a person reaches the module's
// printouts and report.
#pragma once

#include "HostRun.h"
#include "TryOuts.h"
#include "hostmirror/MirrorCommand.h"

#include <QMainWindow>

class MainWindow : public QMainWindow {
public:
    MainWindow(HostRun& run, zanto::MirrorExports exports);

private:
    void openInvoiceMirror();
    void openClientsPerAgentReport(bool modal);
    void exportClientsPerAgentReport();
    void tryModuleWindow(const tryouts::TryOut& tryOut);

    HostRun& run_;
    zanto::MirrorExports exports_;
};
