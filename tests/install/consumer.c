/* A C program built against the installed library: the version handshake,
   a command name and a text buffer round trip. */
#include <stdio.h>
#include <string.h>

#include <tradelib.h>

int main(void) {
    int32_t buffer[8];
    int32_t position;
    int faults = 0;

    if (libInit(TL_VERSION) != 0) {
        printf("libInit(\"%s\") is not 0\n", TL_VERSION);
        ++faults;
    }
    if (strcmp(getCmdStr(TL_OP_SELL), "SELL     ") != 0) {
        printf("getCmdStr(TL_OP_SELL) is \"%s\"\n", getCmdStr(TL_OP_SELL));
        ++faults;
    }
    position = resetIntBuffer(buffer);
    position = printToIntBuffer(buffer, 8, position, "EURUSD ", -1);
    printToIntBuffer(buffer, 8, position, getCmdStr(TL_OP_BUY), -1);
    if (strcmp(intBufferToString(buffer), "EURUSD BUY      ") != 0) {
        printf("text buffer holds \"%s\"\n", intBufferToString(buffer));
        ++faults;
    }
    printf("C consumer of tradelib %s: %s\n", TL_VERSION, faults == 0 ? "ok" : "FAILED");
    return faults == 0 ? 0 : 1;
}
