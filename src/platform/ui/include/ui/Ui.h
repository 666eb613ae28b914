// Everything of the ui services.
#pragma once

#include "ui/Batch.h"
#include "ui/DialogTexts.h"
#include "ui/Dialogs.h"
#include "ui/Guarded.h"
#include "ui/Messages.h"
#include "ui/Services.h"
