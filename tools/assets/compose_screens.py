print("screens: not yet")
