// Everything of the text layer.
#pragma once

#include "text/Convert.h"
#include "text/DateTime.h"
#include "text/FormatFloat.h"
#include "text/FormatSettings.h"
#include "text/Trim.h"
