//+------------------------------------------------------------------+
//| OutOfRange.mq4: an index past a fixed array stops the program    |
//| with a critical error, as the terminal stops it.                  |
//+------------------------------------------------------------------+
#property strict

int g_values[3];

int Past(int index)
  {
   return(g_values[index]);
  }

int OnInit()
  {
   Print("before: ", Past(2));
   Print("after: ", Past(3));          // never printed
   return(INIT_SUCCEEDED);
  }
