// Exports of the text return buffer and the in-place string utilities.
#include "tradelib.h"

#include "frame/caller_memory.h"
#include "frame/letter_case.h"
#include "frame/text_buffer.h"

using namespace tradelib;

TL_API int32_t TL_CALL resetIntBuffer(int32_t* buffer) {
    if (buffer != nullptr) CallerBytes(buffer).setIntElement(0, 0);
    return 0;
}

TL_API int32_t TL_CALL continueIntBuffer(void) { return kAppendPosition; }

TL_API int32_t TL_CALL printToStringBuffer(char* bytes, int32_t size, int32_t position, const char* text, int32_t maxLength) {
    return printToBytes(bytes, size, position, text, maxLength);
}

TL_API int32_t TL_CALL printToIntBuffer(int32_t* buffer, int32_t count, int32_t position, const char* text, int32_t maxLength) {
    return printToInts(buffer, count, position, text, maxLength);
}

TL_API int32_t TL_CALL printToIntBufferAndClear(int32_t* buffer, int32_t count, int32_t position, std::string& text,
                                               int32_t maxLength) {
    return printAndClear(buffer, count, position, text, maxLength);
}

TL_API const char* TL_CALL intBufferToString(int32_t* buffer) {
    return reinterpret_cast<const char*>(buffer);
}

TL_API int32_t TL_CALL isStrNull(const char* text) { return text == nullptr ? 1 : 0; }

TL_API char* TL_CALL strToLower(char* text) { return toLowerInPlace(text); }

TL_API char* TL_CALL strToUpper(char* text) { return toUpperInPlace(text); }
