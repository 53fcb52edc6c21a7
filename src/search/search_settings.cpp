/*
 * Defines the single settings object that the search dialog fills and reads.
 */
#include "search/search_settings.h"

SearchSettings searchSettings;
