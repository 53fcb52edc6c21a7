/*
 * Holds the one instance that the header's extern declaration names.
 */
#include "document/document_state.h"

DocumentState documentState;
