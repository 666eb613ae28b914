// What every search dialog shares with its callers.
#pragma once

// pgSingle shows only the list; pgWordSearch also the search panel.
enum pgStyle { pgSingle, pgWordSearch };
