//+------------------------------------------------------------------+
//| check.mqh: checks of the MQL4 scenarios. Each failed check prints |
//| FAILED with what was expected; CheckSummary prints the count.     |
//+------------------------------------------------------------------+
int g_checks = 0;
int g_failed = 0;

void Check(bool ok, string what)
  {
   g_checks++;
   if(!ok)
     {
      g_failed++;
      Print("FAILED: ", what);
     }
  }

void CheckText(string actual, string expected, string what)
  {
   Check(actual == expected, what + ": \"" + actual + "\", expected \"" + expected + "\"");
  }

void CheckInt(int actual, int expected, string what)
  {
   Check(actual == expected, what + ": " + IntegerToString(actual) + ", expected " + IntegerToString(expected));
  }

void CheckSummary()
  {
   Print("scenario: ", g_checks, " checks, ", g_failed, " failed");
  }
